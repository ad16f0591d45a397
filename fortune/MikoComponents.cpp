/*
 * Registers Miko and PointerLookTarget under the exact strings by which layouts name them.
 */
#include "fortune/MikoComponents.h"

#include "engine/core/LayoutFields.h"
#include "fortune/Miko.h"
#include "fortune/PointerLookTarget.h"

void RegisterMikoComponents() {
    engine::ComponentRegistry::Register<Chara::Miko>("Chara.Miko");
    engine::ComponentRegistry::Register<PointerLookTarget>("PointerLookTarget");
}
