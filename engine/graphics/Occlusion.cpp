/*
 * Keeps a list of shrunken opaque rectangles and tests whether the grown bounds of an earlier draw
 * fit inside one of them. Both roundings err towards drawing, and a draw covered only by two
 * hiders together still counts as visible. All hiders of a frame must be added before the first
 * query, which sees just what the list holds by then.
 */
#include "engine/graphics/Occlusion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool Whole(float v) {
    return std::abs(v - std::round(v)) < 1e-3f;
}

}  // namespace

void Occlusion::AddOpaque(size_t order, const Rect& opaque, Size canvas) {
    const float right = opaque.x + opaque.width, top = opaque.y + opaque.height;
    const auto w = static_cast<float>(canvas.w), h = static_cast<float>(canvas.h);
    // A whole-pixel side on or past the canvas's edge keeps everything up to that edge.
    const float left = opaque.x <= 0 && Whole(opaque.x) ? -INFINITY : opaque.x + kMargin;
    const float bottom = opaque.y <= 0 && Whole(opaque.y) ? -INFINITY : opaque.y + kMargin;
    // On a canvas 800 wide, a picture from 0 to 800 keeps everything sideways, while one from 10
    // to 200 keeps 12 to 198.
    const float keptRight =
        right >= w && Whole(right) && Whole(opaque.x) ? INFINITY : right - kMargin;
    const float keptTop = top >= h && Whole(top) && Whole(opaque.y) ? INFINITY : top - kMargin;
    if (keptRight <= left || keptTop <= bottom)
        return;
    hiders_.push_back({order, left, bottom, keptRight, keptTop});
}

bool Occlusion::Hides(size_t order, const Rect& bounds) const {
    return std::any_of(hiders_.begin(), hiders_.end(), [&](const Hider& hider) {
        return hider.order > order && bounds.x >= hider.left && bounds.y >= hider.bottom &&
               bounds.x + bounds.width <= hider.right && bounds.y + bounds.height <= hider.top;
    });
}

Rect Occlusion::Bounds(const Rect& rect, float degrees, Vector2 pivot) {
    Rect box = rect;
    if (degrees != 0) {
        const float radians = degrees * kDegToRad;
        const float c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
        // Extent of the turned box: 100 by 20 at 90 degrees becomes 20 by 100.
        const float w = rect.width * c + rect.height * s, h = rect.width * s + rect.height * c;
        // The pivot stays put; the rectangle's centre turns about it.
        const Vector2 p{rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y};
        const Vector2 centre = rect.Center();
        const Vector2 offset = RotateZ(centre - p, degrees);
        box = {p.x + offset.x - w / 2, p.y + offset.y - h / 2, w, h};
    }
    return {box.x - kMargin, box.y - kMargin, box.width + 2 * kMargin, box.height + 2 * kMargin};
}

}  // namespace engine
