#pragma once

namespace engine {

// Makes the world-drawing components available to layouts.
void RegisterGraphicsComponents();

}  // namespace engine
