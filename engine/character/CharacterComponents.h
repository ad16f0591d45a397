#pragma once

namespace engine {

// Makes the character kit available to layouts: "Character.Model",
// "Character.LookAtController", "Character.PhysicsController".
void RegisterCharacterComponents();

}  // namespace engine
