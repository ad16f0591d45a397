#include "engine/render/SvgAlpha.h"

#include "engine/platform/SvgRaster.h"

namespace engine::render {

uint8_t AlphaMask::At(float u, float v) const {
    if (u < 0 || v < 0 || u >= 1 || v >= 1 || size.w <= 0 || size.h <= 0)
        return 0;
    // Truncation stays below the width because u is below 1. In a 10 by 4 mask, u 0.25 and v 0.5
    // give x 2, y 2 and index 22.
    const int x = static_cast<int>(u * static_cast<float>(size.w));
    const int y = static_cast<int>(v * static_cast<float>(size.h));
    return alpha[static_cast<size_t>(y * size.w + x)];
}

AlphaMask RasteriseSvgAlpha(const std::string& file, Size pixels) {
    // Drawn like the texture is, stretched over the mask, so both agree on every pixel.
    std::vector<uint32_t> argb(static_cast<size_t>(pixels.w) * pixels.h);
    SvgDocument::Open(file)->DrawRows(pixels, 0, pixels.h, argb.data());
    AlphaMask mask{pixels, std::vector<uint8_t>(argb.size())};
    for (size_t i = 0; i < argb.size(); ++i)
        mask.alpha[i] = static_cast<uint8_t>(argb[i] >> 24);
    return mask;
}

}  // namespace engine::render
