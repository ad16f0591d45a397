#pragma once

namespace engine {
class Engine;
}

// Services the shared HTTP client once per frame, so server replies complete their
// calls on the main thread alongside the other scheduled work. With `waitForReplies`, a
// frame with requests in flight waits (up to 15 s) until none is left.
void InstallHttpPolling(engine::Engine& engine, bool waitForReplies = false);
