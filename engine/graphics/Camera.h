#pragma once
// The orthographic camera. The main one is the object tagged "MainCamera". Screen
// positions are the input's pixels (origin bottom-left); screen z is the depth in front
// of the camera.

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/render/OrthoCamera.h"

namespace engine {

class Camera : public Component {
  public:
    float orthographicSize = 5;
    Color backgroundColor = Color::Black();

    // The enabled camera on the first active object tagged "MainCamera", or none.
    static Camera* Main();

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // This camera over a canvas of `pixels` (the screen's size by default).
    render::OrthoCamera Ortho() const;
    render::OrthoCamera Ortho(Size pixels) const;

    static void Fields(FieldList<Camera>& fields);
};

}  // namespace engine
