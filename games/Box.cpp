/*
 * Starts a new one-unit position shake on each listed object in every frame, and answers a trigger
 * contact by asking the shared CameraShake to shake its own list.
 */
#include "games/Box.h"

#include "engine/tween/TransformTweens.h"
#include "games/CameraShake.h"

void Box::Update() {
    for (const auto& object : shakeObjects) {
        if (engine::GameObject* target = object.Get())
            engine::DOShakePosition(*target, duration, 1, 10, 90, false, true);
    }
}

void Box::OnTriggerEnter2D(engine::Component& /*other*/) {
    if (CameraShake* shaker = CameraShake::Instance())
        shaker->ShakePanel();
}

void Box::Fields(engine::FieldList<Box>& fields) {
    PositionShake::AddFields(fields);
}
