#include "engine/graphics/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/graphics/RenderConvert.h"

namespace engine {

Camera* Camera::Main() {
    // Asked every drawn frame: the walk stops at the first enabled camera.
    Camera* main = nullptr;
    Engine::Current().FindFirst(true, [&](GameObject& object) {
        if (!object.CompareTag("MainCamera"))
            return false;
        auto* camera = object.GetComponent<Camera>();
        main = camera && camera->Enabled() ? camera : nullptr;
        return main != nullptr;
    });
    return main;
}

render::OrthoCamera Camera::Ortho() const {
    return Ortho({Screen::Width(), Screen::Height()});
}

render::OrthoCamera Camera::Ortho(render::Size pixels) const {
    render::OrthoCamera ortho(pixels);
    ortho.position = ToRender(gameObject().Position());
    ortho.orthographicSize = orthographicSize;
    return ortho;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return FromRender(Ortho().ScreenToWorld(ToRender(screen)));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return FromRender(Ortho().WorldToScreen(ToRender(world)));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return FromRender(Ortho().ScreenToViewport(ToRender(screen)));
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    const render::Ray ray = Ortho().ScreenPointToRay(ToRender(screen.xy()));
    return {FromRender(ray.origin), FromRender(ray.direction)};
}

}  // namespace engine
