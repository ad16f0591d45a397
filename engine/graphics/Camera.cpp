/*
 * Finds the main camera and converts points between screen, viewport and world. Each conversion
 * builds a new OrthoCamera from the object's current position and orthographicSize, so a moved
 * camera or a resized screen counts from the next call.
 */
#include "engine/graphics/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"

namespace engine {

Camera* Camera::Main() {
    // Asked every drawn frame: the walk stops at the first enabled camera.
    Camera* main = nullptr;
    Engine::Current().FindFirst(true, [&](GameObject& object) {
        if (!object.CompareTag("MainCamera"))
            return false;
        auto* camera = object.GetComponent<Camera>();
        // A tagged object without an enabled camera leaves this null and the walk goes on, so the
        // result is null when none fits.
        main = camera && camera->Enabled() ? camera : nullptr;
        return main != nullptr;
    });
    return main;
}

render::OrthoCamera Camera::Ortho() const {
    return Ortho({Screen::Width(), Screen::Height()});
}

render::OrthoCamera Camera::Ortho(Size pixels) const {
    render::OrthoCamera ortho(pixels);
    ortho.position = gameObject().Position();
    ortho.orthographicSize = orthographicSize;
    return ortho;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return Ortho().ScreenToWorld(screen);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return Ortho().WorldToScreen(world);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return Ortho().ScreenToViewport(screen);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return Ortho().ScreenPointToRay(screen.xy());
}

}  // namespace engine
