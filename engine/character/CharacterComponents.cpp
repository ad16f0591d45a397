/*
 * Ties the names layouts use for the character components to the classes behind them, through one
 * call that has to run before a layout asks for any of them.
 */
#include "engine/character/CharacterComponents.h"

#include "engine/character/CharacterModel.h"
#include "engine/character/FaceEffects.h"
#include "engine/character/Gaze.h"
#include "engine/character/LipSync.h"
#include "engine/character/LookAtController.h"
#include "engine/character/PhysicsController.h"
#include "engine/core/LayoutFields.h"

namespace engine {

void RegisterCharacterComponents() {
    // The strings are what layouts contain: a class can be renamed freely, its string only
    // together with the layouts using it.
    ComponentRegistry::Register<CharacterModel>("Character.Model");
    ComponentRegistry::Register<LookAtController>("Character.LookAtController");
    ComponentRegistry::Register<LipSync>("Character.LipSync");
    ComponentRegistry::Register<Expressions>("Character.Expressions");
    ComponentRegistry::Register<Blink>("Character.Blink");
    ComponentRegistry::Register<Breath>("Character.Breath");
    ComponentRegistry::Register<Gaze>("Character.Gaze");
    ComponentRegistry::Register<PhysicsController>("Character.PhysicsController");
}

}  // namespace engine
