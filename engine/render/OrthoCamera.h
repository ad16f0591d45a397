#pragma once
// The main camera: orthographic, looking down +z, `orthographicSize` world units from the
// centre of the canvas to its top edge. Screen positions are canvas pixels with the origin at
// the bottom-left, as the input layer reports them; screen z is the distance in front of the
// camera, as in "the pointer's world point at depth 10".

#include "engine/render/RenderTypes.h"

namespace engine::render {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

class OrthoCamera {
  public:
    Vec3 position{0, 0, -10};
    float orthographicSize = 5;

    explicit OrthoCamera(Size canvas = {540, 960}) { SetCanvas(canvas); }
    void SetCanvas(Size canvas);
    Size Canvas() const { return canvas_; }
    float Aspect() const { return static_cast<float>(canvas_.w) / static_cast<float>(canvas_.h); }
    // World units per canvas pixel, for drawing sizes given in world units.
    float PixelsPerUnit() const { return static_cast<float>(canvas_.h) / (2 * orthographicSize); }

    // Result z: the world point's distance in front of the camera.
    Vec3 WorldToScreen(const Vec3& world) const;
    Vec3 ScreenToWorld(const Vec3& screen) const;
    // 0..1 across the canvas, bottom-left (0, 0); z passes through.
    Vec3 ScreenToViewport(const Vec3& screen) const;
    Vec3 ViewportToScreen(const Vec3& viewport) const;
    // Starts on the camera plane and points along the view, for 2D hit tests.
    Ray ScreenPointToRay(const Vec2& screen) const;

  private:
    Size canvas_;
};

}  // namespace engine::render
