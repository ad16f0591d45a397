/*
 * Grows a rectangle outward from the picture's centre pixel, testing each new edge for full alpha,
 * and returns it as fractions with y turned upward. The growth is greedy, so the result is wholly
 * opaque but not necessarily the largest such rectangle.
 */
#include "engine/render/OpaqueArea.h"

#include <algorithm>

namespace engine::render {

std::optional<Rect> FindOpaqueArea(const uint32_t* argb, Size size) {
    if (size.w <= 0 || size.h <= 0)
        return std::nullopt;
    auto opaque = [&](int x, int y) {
        return (argb[static_cast<size_t>(y) * size.w + x] >> 24) == 0xFF;
    };
    auto rowOpaque = [&](int y, int left, int right) {
        for (int x = left; x <= right; ++x) {
            if (!opaque(x, y))
                return false;
        }
        return true;
    };
    auto columnOpaque = [&](int x, int top, int bottom) {
        for (int y = top; y <= bottom; ++y) {
            if (!opaque(x, y))
                return false;
        }
        return true;
    };
    // Inclusive pixel bounds, rows from the top; grown a pixel a side at a time from the
    // centre while the new edge is all opaque, so the result stays one rectangle.
    int left = size.w / 2, right = left, top = size.h / 2, bottom = top;
    if (!opaque(left, top))
        return std::nullopt;
    bool growLeft = true, growRight = true, growTop = true, growBottom = true;
    // A side that fails once stays stopped: the rectangle never shrinks, so a longer edge there
    // would still contain the pixel that blocked it.
    while (growLeft || growRight || growTop || growBottom) {
        // The bounds test comes first so that no pixel outside the picture is read, and each side
        // tests against the bounds the previous ones have just moved.
        if (growLeft && (growLeft = left > 0 && columnOpaque(left - 1, top, bottom)))
            --left;
        if (growRight && (growRight = right + 1 < size.w && columnOpaque(right + 1, top, bottom)))
            ++right;
        if (growTop && (growTop = top > 0 && rowOpaque(top - 1, left, right)))
            --top;
        if (growBottom && (growBottom = bottom + 1 < size.h && rowOpaque(bottom + 1, left, right)))
            ++bottom;
    }
    const auto w = static_cast<float>(size.w), h = static_cast<float>(size.h);
    // In a 4x4 picture with only the bottom row clear, the bounds end at rows 0 to 2, giving {0,
    // 0.25, 1, 0.75}.
    return Rect{static_cast<float>(left) / w, static_cast<float>(size.h - 1 - bottom) / h,
                static_cast<float>(right + 1 - left) / w, static_cast<float>(bottom + 1 - top) / h};
}

}  // namespace engine::render
