/*
 * Loads PNG files as flat pixel arrays and scores how far two of equal size lie apart. LoadPng
 * brings every source format to one 32-bit layout, which lets Compare walk both arrays by index
 * and take channels out by shifting. The two scores complement each other: the mean reacts to a
 * faint change everywhere, the far-off share to a strong change in a small area.
 */
#include "ScreenshotDiff.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace shrine::test {
namespace {

constexpr int kFarOff = 64;

int Channel(uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFF);
}

}  // namespace

Picture LoadPng(const std::string& path) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(path.c_str()),
                                                                    SDL_FreeSurface);
    if (!loaded)
        throw std::runtime_error("cannot read " + path + ": " + IMG_GetError());
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> argb(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    if (!argb)
        throw std::runtime_error("cannot convert " + path + ": " + SDL_GetError());
    Picture picture{argb->w, argb->h, {}};
    picture.argb.resize(static_cast<size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are copied one by one because pitch counts bytes and may include padding after the
        // last pixel.
        const auto* row = static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch;
        SDL_memcpy(&picture.argb[static_cast<size_t>(y) * argb->w], row,
                   static_cast<size_t>(argb->w) * 4);
    }
    return picture;
}

Difference Compare(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) {
        throw std::invalid_argument("sizes differ: " + std::to_string(a.width) + "x" +
                                    std::to_string(a.height) + " against " +
                                    std::to_string(b.width) + "x" + std::to_string(b.height));
    }
    // Two empty pictures count as equal; going on would divide by zero.
    if (a.argb.empty())
        return {};
    uint64_t total = 0;
    size_t farOff = 0;
    for (size_t i = 0; i < a.argb.size(); ++i) {
        int worst = 0;
        for (int shift : {0, 8, 16, 24}) {
            const int d = std::abs(Channel(a.argb[i], shift) - Channel(b.argb[i], shift));
            total += static_cast<uint64_t>(d);
            worst = std::max(worst, d);
        }
        // A pixel counts once, by its worst channel: differences of 70, 0, 0, 0 are far off, while
        // 64 in all four are not.
        if (worst > kFarOff)
            ++farOff;
    }
    const double pixels = static_cast<double>(a.argb.size());
    // Alpha is one of the four channels, so opaque black against opaque white gives 765 / 1020 =
    // 0.75, not 1.
    return {static_cast<double>(total) / (pixels * 4 * 255), static_cast<double>(farOff) / pixels};
}

std::string Difference::Describe() const {
    return "mean difference " + std::to_string(meanAbsolute * 100) + " %, " +
           std::to_string(farOffShare * 100) + " % of pixels far off";
}

}  // namespace shrine::test
