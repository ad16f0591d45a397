#pragma once
// The coverage of an SVG at a small size, for hit tests against what a picture shows.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

struct AlphaMask {
    Size size;
    std::vector<uint8_t> alpha;  // rows from the top, 0..255

    // u, v in 0..1 from the picture's top-left corner; outside reads as clear.
    uint8_t At(float u, float v) const;
};

// Throws std::runtime_error naming the file when it cannot be read or drawn.
AlphaMask RasteriseSvgAlpha(const std::string& file, Size pixels);

}  // namespace engine::render
