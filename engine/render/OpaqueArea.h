#pragma once
// The part of a picture that hides whatever lies under it: a rectangle of wholly opaque
// pixels round its centre, found once per raster. A frame with rounded corners still hides
// most of what is behind it; the scene renderer skips drawing what such a part covers.

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"

namespace engine::render {

// Fractions of the picture from its bottom-left corner, like canvas rectangles: {0, 0, 1, 1}
// when every pixel is opaque. None when the centre pixel lets anything through.
// `argb`: rows from the top, alpha in the top byte.
std::optional<Rect> FindOpaqueArea(const uint32_t* argb, Size size);

inline bool WhollyOpaque(const std::optional<Rect>& area) {
    return area && *area == Rect{0, 0, 1, 1};
}

}  // namespace engine::render
