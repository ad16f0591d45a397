#pragma once

namespace engine {

// Makes the 2D physics components available to layouts.
void RegisterPhysicsComponents();

}  // namespace engine
