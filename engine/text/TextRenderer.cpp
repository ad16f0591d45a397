/*
 * Turns a measured layout into pixels. Each run is first drawn into a coverage surface of its own;
 * the shadows and then the runs are blended from those onto a cleared target, pixel by pixel in
 * straight alpha. Placement comes entirely from the layout, so nothing is measured again here.
 */
#include "engine/text/TextRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& what, const char* error) {
    throw std::runtime_error("Text: " + what + ": " + error);
}

// The glyphs of one run as coverage: SDL_ttf draws them white, we keep only the alpha and
// colour them ourselves, so the result does not depend on how SDL_ttf treats a colour's alpha.
SurfacePtr RenderCoverage(const Font& font, const PlacedRun& run) {
    SurfacePtr glyphs(
        TTF_RenderUTF8_Blended(font.Handle(), run.text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!glyphs) {
        Fail("cannot draw \"" + run.text + "\"", TTF_GetError());
    }
    // Composite reads the coverage from the top 8 bits of 32-bit pixels, so other formats have to
    // be converted first.
    if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
        glyphs.reset(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!glyphs) {
            Fail("cannot convert drawn text", SDL_GetError());
        }
    }
    return glyphs;
}

// Straight-alpha "over": SDL's own blit would darken the antialiased edges on a transparent
// target, because it scales the colour by the source alpha without dividing it out again.
uint32_t Over(uint32_t dst, TextColor color, uint32_t coverage) {
    // Glyph coverage scales the colour's own alpha: coverage 128 with alpha 160 gives 80. The
    // return on zero also keeps total above zero for the divisions below, even on a transparent
    // target.
    uint32_t sa = coverage * color.a / 255;
    if (sa == 0) {
        return dst;
    }
    uint32_t da = dst >> 24;
    // Both weights are scaled by 255 to stay in integers. With sa 128 over an opaque pixel,
    // dstWeight is 255 * 127 = 32385 and total 65025, which comes back as alpha 255.
    uint32_t dstWeight = da * (255 - sa);
    uint32_t total = sa * 255 + dstWeight;  // output alpha times 255
    auto channel = [&](uint32_t src, int shift) {
        uint32_t d = (dst >> shift) & 0xFF;
        return (src * sa * 255 + d * dstWeight + total / 2) / total;
    };
    uint32_t alpha = (total + 127) / 255;
    return (alpha << 24) | (channel(color.r, 16) << 16) | (channel(color.g, 8) << 8) |
           channel(color.b, 0);
}

// Both surfaces must be ARGB8888. The loops cover only the overlap with the target, so a run or
// shadow may hang over an edge: with left = -3, drawing starts at the coverage's column 3.
void Composite(SDL_Surface* target, const SDL_Surface* coverage, int left, int top,
               TextColor color) {
    int x0 = std::max(0, left);
    int y0 = std::max(0, top);
    int x1 = std::min(target->w, left + coverage->w);
    int y1 = std::min(target->h, top + coverage->h);
    for (int y = y0; y < y1; ++y) {
        auto* dst =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch);
        auto* src = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(coverage->pixels) + (y - top) * coverage->pitch);
        for (int x = x0; x < x1; ++x) {
            dst[x] = Over(dst[x], color, src[x - left] >> 24);
        }
    }
}

struct DrawnRun {
    SurfacePtr coverage;
    int x;
    int y;
    TextColor color;
};

}  // namespace

SurfacePtr RenderText(const TextLayoutResult& layout, const TextRenderOptions& options) {
    // A box size of zero still gives a surface one pixel wide or high.
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, layout.boxWidth),
                                                     std::max(1, layout.boxHeight), 32,
                                                     SDL_PIXELFORMAT_ARGB8888));
    if (!target) {
        Fail("cannot create a " + std::to_string(layout.boxWidth) + "x" +
                 std::to_string(layout.boxHeight) + " text surface",
             SDL_GetError());
    }
    SDL_FillRect(target.get(), nullptr, 0);
    if (!layout.font) {
        return target;
    }

    // Every run is drawn before any is composited: the shadow pass then lies under all the ink,
    // and no shadow darkens a neighbouring run's glyphs. Both passes share the same coverage.
    std::vector<DrawnRun> drawn;
    for (const TextLine& line : layout.lines) {
        for (const PlacedRun& run : line.runs) {
            drawn.push_back({RenderCoverage(*layout.font, run), run.x, line.y, run.color});
        }
    }
    if (options.shadow) {
        const TextShadow& shadow = *options.shadow;
        for (const DrawnRun& run : drawn) {
            Composite(target.get(), run.coverage.get(), run.x + shadow.dx, run.y + shadow.dy,
                      shadow.color);
        }
    }
    for (const DrawnRun& run : drawn) {
        Composite(target.get(), run.coverage.get(), run.x, run.y, run.color);
    }
    return target;
}

}  // namespace engine
