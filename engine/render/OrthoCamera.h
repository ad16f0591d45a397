#pragma once
// The main camera: orthographic, looking down +z, `orthographicSize` world units from the
// centre of the canvas to its top edge. Screen positions are canvas pixels with the origin at
// the bottom-left, as the input layer reports them; screen z is the distance in front of the
// camera, as in "the pointer's world point at depth 10".

#include "engine/core/Math.h"

namespace engine::render {

class OrthoCamera {
  public:
    Vector3 position{0, 0, -10};
    float orthographicSize = 5;

    explicit OrthoCamera(Size canvas = {540, 960}) { SetCanvas(canvas); }
    void SetCanvas(Size canvas);
    Size Canvas() const { return canvas_; }
    float Aspect() const { return static_cast<float>(canvas_.w) / static_cast<float>(canvas_.h); }
    // World units per canvas pixel, for drawing sizes given in world units.
    float PixelsPerUnit() const { return static_cast<float>(canvas_.h) / (2 * orthographicSize); }

    // Result z: the world point's distance in front of the camera.
    Vector3 WorldToScreen(const Vector3& world) const;
    Vector3 ScreenToWorld(const Vector3& screen) const;
    // 0..1 across the canvas, bottom-left (0, 0); z passes through.
    Vector3 ScreenToViewport(const Vector3& screen) const;
    Vector3 ViewportToScreen(const Vector3& viewport) const;
    // Starts on the camera plane and points along the view, for 2D hit tests.
    Ray ScreenPointToRay(const Vector2& screen) const;

  private:
    Size canvas_;
};

}  // namespace engine::render
