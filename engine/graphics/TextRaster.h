#pragma once
// A label's text drawn into a surface by the text module, whose headers stay in
// TextRaster.cpp (they are heavy).

#include <cstdint>
#include <string_view>

#include "engine/text/Surface.h"

namespace engine {

enum class RasterAlign { Start, Center, End };  // left/top, centre/middle, right/bottom

struct TextRasterRequest {
    std::string_view text;  // with colour markup
    int fontPixels = 28;
    bool bold = false;
    RasterAlign horizontal = RasterAlign::Center;
    RasterAlign vertical = RasterAlign::Center;
    float lineSpacing = 1;
    bool shrinkToFit = false;
    std::uint8_t r = 255, g = 255, b = 255;  // the colour outside markup
    std::uint8_t shadowAlpha = 0;            // 0: no shadow
    std::uint8_t shadowR = 0, shadowG = 0, shadowB = 0;
    int boxWidth = 0;  // pixels, positive
    int boxHeight = 0;
};

// A box-sized ARGB surface with straight alpha. Throws std::runtime_error or
// std::invalid_argument when the font or the box is unusable.
SurfacePtr RasterizeText(const TextRasterRequest& request);

}  // namespace engine
