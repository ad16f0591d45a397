/*
 * Registers four component types with the engine's registry under the names layouts refer to them
 * by; a changed string here leaves layouts using the old name without their component.
 */
#include "fortune/MikoComponents.h"

#include "engine/core/LayoutFields.h"
#include "fortune/Miko.h"
#include "fortune/MotionSwitchLabel.h"
#include "fortune/PointerGazeTarget.h"
#include "fortune/PointerLookTarget.h"

void RegisterMikoComponents() {
    engine::ComponentRegistry::Register<Chara::Miko>("Chara.Miko");
    engine::ComponentRegistry::Register<PointerLookTarget>("PointerLookTarget");
    engine::ComponentRegistry::Register<PointerGazeTarget>("PointerGazeTarget");
    engine::ComponentRegistry::Register<Chara::MotionSwitchLabel>("Chara.MotionSwitchLabel");
}
