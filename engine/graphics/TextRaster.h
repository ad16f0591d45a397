#pragma once
// A label's text drawn into a surface by the text module. The text module's headers live
// only in TextRaster.cpp: their byte-channel engine::Color must not meet the core
// float-channel engine::Color in one file.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string_view>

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
    int boxWidth = 0;                        // pixels, positive
    int boxHeight = 0;
};

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using TextSurface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A box-sized ARGB surface with straight alpha. Throws std::runtime_error or
// std::invalid_argument when the font or the box is unusable.
TextSurface RasterizeText(const TextRasterRequest& request);

}  // namespace engine
