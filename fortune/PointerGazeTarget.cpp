/*
 * Turns the pointer into a gaze offset measured from the eyes. Update stamps the time of the
 * latest press, release or movement and stores the position; IsActive and GetPosition work from
 * those two values.
 */
#include "fortune/PointerGazeTarget.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"

void PointerGazeTarget::Start() {
    // Without this, the first Update could take the pointer's resting place for a movement.
    last_ = engine::Input::MousePosition();
}

void PointerGazeTarget::Update() {
    const engine::Vector2 pointer = engine::Input::MousePosition();
    if (engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonUp(0) || pointer != last_)
        lastInput_ = engine::Engine::Current().GetTime().time;
    last_ = pointer;
}

bool PointerGazeTarget::IsActive() const {
    // Before any input lastInput_ is minus infinity, so this is false.
    return engine::Engine::Current().GetTime().time - lastInput_ < idleSeconds;
}

engine::Vector3 PointerGazeTarget::GetPosition() const {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return {};
    const auto fromCentre = [&](engine::Vector3 screen) {
        const engine::Vector3 viewport = camera->ScreenToViewportPoint(screen);
        return engine::Vector2{viewport.x * 2 - 1, viewport.y * 2 - 1};
    };
    engine::Vector2 eyes;
    if (const engine::GameObject* object = Eyes.Get())
        eyes = fromCentre(camera->WorldToScreenPoint(object->Position()));
    // With the eyes at x 0.5 and the pointer at -0.75, the offset is -1.25, clamped to -1.
    const engine::Vector2 look = fromCentre(engine::Vector3(last_)) - eyes;
    return {std::clamp(look.x, -1.0f, 1.0f), std::clamp(look.y, -1.0f, 1.0f), 0};
}

void PointerGazeTarget::Fields(engine::FieldList<PointerGazeTarget>& fields) {
    fields.Add("Eyes", &PointerGazeTarget::Eyes)
        .Add("idleSeconds", &PointerGazeTarget::idleSeconds);
}
