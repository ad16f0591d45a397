/*
 * Advances the object along its own left, so a rotated strip travels along its tilt, while the
 * wrap looks at x alone.
 */
#include "games/ScrollAndBack.h"

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"

void ScrollAndBack::FixedUpdate() {
    engine::GameObject& strip = gameObject();
    const float step = speed_ * engine::Engine::Current().GetTime().fixedDeltaTime;
    engine::Vector3 at =
        strip.Position() + engine::RotateZ(engine::Vector3(-step, 0, 0), strip.Rotation());
    // With the default ends, reaching -7.95 gives 7.85 - 0.10 = 7.75.
    if (at.x <= endPositionX_)
        at.x = startPositionX_ - (endPositionX_ - at.x);
    strip.SetPosition(at);
}

void ScrollAndBack::Fields(engine::FieldList<ScrollAndBack>& fields) {
    fields.Add("speed_", &ScrollAndBack::speed_)
        .Add("startPositionX_", &ScrollAndBack::startPositionX_)
        .Add("endPositionX_", &ScrollAndBack::endPositionX_);
}
