/*
 * Maps the held pointer from the camera's viewport range of 0..1 onto -1..1.
 */
#include "fortune/PointerLookTarget.h"

#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"

engine::Vector3 PointerLookTarget::GetPosition() const {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera || !engine::Input::GetMouseButton(0))
        return {};
    const engine::Vector3 viewport =
        camera->ScreenToViewportPoint(engine::Vector3(engine::Input::MousePosition()));
    // A viewport x of 0.75 becomes 0.75 * 2 - 1 = 0.5.
    return {viewport.x * 2 - 1, viewport.y * 2 - 1, viewport.z * 2 - 1};
}
