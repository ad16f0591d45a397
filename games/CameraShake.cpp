/*
 * Starts one position shake per listed object, using the settings inherited from PositionShake.
 */
#include "games/CameraShake.h"

#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"

void CameraShake::Shake(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    for (const auto& object : objects) {
        // An object that no longer resolves is skipped, so one missing entry does not stop the
        // others from shaking.
        if (engine::GameObject* target = object.Get()) {
            engine::DOShakePosition(*target, duration, strength, vibrato, randomness, snapping,
                                    fadeOut);
        }
        engine::Log::Info("振動しています");
    }
}

void CameraShake::Fields(engine::FieldList<CameraShake>& fields) {
    PositionShake::AddFields(fields);
}
