#pragma once

namespace engine {
class Engine;
}

// Services the shared HTTP client once per frame, so server replies complete their
// calls on the main thread alongside the other scheduled work.
void InstallHttpPolling(engine::Engine& engine);
