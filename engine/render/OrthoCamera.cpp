/*
 * Converts between world units, canvas pixels and 0..1 viewport fractions by one scale and an
 * offset from the canvas centre. The scale is derived afresh on each call, so changes to the
 * public position and size apply at once; orthographicSize must not be zero.
 */
#include "engine/render/OrthoCamera.h"

#include <stdexcept>
#include <string>

namespace engine::render {

void OrthoCamera::SetCanvas(Size canvas) {
    // The conversions divide by these sizes, so a bad one is refused before it replaces the old
    // canvas.
    if (canvas.w <= 0 || canvas.h <= 0) {
        throw std::invalid_argument("OrthoCamera: canvas size must be positive, got " +
                                    std::to_string(canvas.w) + "x" + std::to_string(canvas.h));
    }
    canvas_ = canvas;
}

Vector3 OrthoCamera::WorldToScreen(const Vector3& world) const {
    const float ppu = PixelsPerUnit();
    // With a 540x960 canvas and size 5, a unit is 96 pixels: world (1, 0, 0) seen from (0, 0, -10)
    // lands on (366, 480, 10), and ScreenToWorld takes that back.
    return {(world.x - position.x) * ppu + static_cast<float>(canvas_.w) / 2,
            (world.y - position.y) * ppu + static_cast<float>(canvas_.h) / 2, world.z - position.z};
}

Vector3 OrthoCamera::ScreenToWorld(const Vector3& screen) const {
    const float ppu = PixelsPerUnit();
    return {(screen.x - static_cast<float>(canvas_.w) / 2) / ppu + position.x,
            (screen.y - static_cast<float>(canvas_.h) / 2) / ppu + position.y,
            position.z + screen.z};
}

Vector3 OrthoCamera::ScreenToViewport(const Vector3& screen) const {
    return {screen.x / static_cast<float>(canvas_.w), screen.y / static_cast<float>(canvas_.h),
            screen.z};
}

Vector3 OrthoCamera::ViewportToScreen(const Vector3& viewport) const {
    return {viewport.x * static_cast<float>(canvas_.w), viewport.y * static_cast<float>(canvas_.h),
            viewport.z};
}

Ray OrthoCamera::ScreenPointToRay(const Vector2& screen) const {
    // Depth 0 puts the origin at the camera's own z; the direction is the same for every pixel, as
    // the projection has no perspective.
    return {ScreenToWorld({screen.x, screen.y, 0}), {0, 0, 1}};
}

}  // namespace engine::render
