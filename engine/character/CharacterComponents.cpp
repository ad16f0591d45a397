/*
 * Binds layout type names to component classes; a layout finds a class by the exact string, so
 * changing one here breaks layouts that use it.
 */
#include "engine/character/CharacterComponents.h"

#include "engine/character/CharacterModel.h"
#include "engine/character/LookAtController.h"
#include "engine/character/PhysicsController.h"
#include "engine/core/LayoutFields.h"

namespace engine {

void RegisterCharacterComponents() {
    ComponentRegistry::Register<CharacterModel>("Character.Model");
    ComponentRegistry::Register<LookAtController>("Character.LookAtController");
    ComponentRegistry::Register<PhysicsController>("Character.PhysicsController");
}

}  // namespace engine
