/*
 * Renders short marked-up strings and judges the surfaces by counting pixels instead of comparing
 * images. Layout parses markup and lays it out in a box, RenderText turns that layout into a
 * surface, and At and CountInk read the pixels back. Expected positions come from the layout
 * itself, so the checks do not depend on how wide a font draws its glyphs.
 */
#include "engine/text/TextRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/text/FontLibrary.h"

namespace engine {
namespace {

struct Pixel {
    uint8_t r, g, b, a;
};

// Rows are stepped in bytes because pitch is a byte count that may include padding; the column is
// then indexed in 32-bit words. The shifts assume ARGB8888, so 0x8000FF00 reads as a 128, r 0, g
// 255, b 0. There is no bounds check, so x and y must lie inside the surface.
Pixel At(const SDL_Surface* surface, int x, int y) {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                  y * surface->pitch);
    uint32_t p = row[x];
    return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
}

struct InkCount {
    int opaque = 0;
    int partial = 0;
    // Overlaps the other two counts: a pixel of the wrong colour is also counted as opaque or
    // partial.
    int wrongColour = 0;
};

// Counts ink in [x0, x1) and checks every inked pixel has exactly `colour`'s RGB: straight
// alpha means edges fade in alpha only, never towards black.
InkCount CountInk(const SDL_Surface* surface, int x0, int x1, TextColor colour) {
    InkCount count;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = x0; x < x1; ++x) {
            Pixel p = At(surface, x, y);
            if (p.a == 0) {
                continue;
            }
            (p.a == 255 ? count.opaque : count.partial)++;
            if (p.r != colour.r || p.g != colour.g || p.b != colour.b) {
                count.wrongColour++;
            }
        }
    }
    return count;
}

TextLayoutResult Layout(const char* markup, TextBox box) {
    return LayoutText(ParseMarkup(markup), box, FontLibrary::Get(40));
}

TEST(TextRenderer, DrawsEachRunInItsColourWithSoftEdges) {
    auto layout =
        Layout("<color=red>吉</color><color=blue>凶</color>", {.width = 200, .height = 60});
    SurfacePtr surface = RenderText(layout);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(surface->w, 200);
    EXPECT_EQ(surface->h, 60);

    // The second run's x is where red ends and blue begins, so each side is compared with its own
    // colour.
    int split = layout.lines[0].runs[1].x;
    InkCount red = CountInk(surface.get(), 0, split, {255, 0, 0, 255});
    InkCount blue = CountInk(surface.get(), split, layout.lines[0].width, {0, 0, 255, 255});
    // Two pixels of slack let a soft edge spill past the line's width. The colour passed is
    // irrelevant because wrongColour is not read here.
    InkCount beyond = CountInk(surface.get(), layout.lines[0].width + 2, 200, {});
    EXPECT_GT(red.opaque, 20);
    EXPECT_GT(red.partial, 5);
    EXPECT_EQ(red.wrongColour, 0);
    EXPECT_GT(blue.opaque, 20);
    EXPECT_EQ(blue.wrongColour, 0);
    EXPECT_EQ(beyond.opaque + beyond.partial, 0);
}

TEST(TextRenderer, FollowsTheLayoutsAlignment) {
    auto right = Layout("吉", {.width = 300, .height = 60, .align = HAlign::Right});
    SurfacePtr surface = RenderText(right);
    // Partial pixels are left out, so a soft edge may reach slightly left of the line's x.
    EXPECT_EQ(CountInk(surface.get(), 0, right.lines[0].x, {}).opaque, 0);
    EXPECT_GT(CountInk(surface.get(), right.lines[0].x, 300, {}).opaque, 20);
}

TEST(TextRenderer, TranslucentColourKeepsItsAlpha) {
    SurfacePtr surface = RenderText(Layout("<color=#00ff0080>吉</color>", {.width = 100}));
    int strongest = 0;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            // The strongest pixel is taken because edges are fainter than the glyph's body. The
            // markup's last byte, 0x80, is 128.
            strongest = std::max<int>(strongest, At(surface.get(), x, y).a);
        }
    }
    EXPECT_NEAR(strongest, 128, 1);
}

TEST(TextRenderer, ShadowLiesUnderTheTextAtItsOffset) {
    auto layout = Layout("<color=white>ー</color>", {.width = 100, .height = 60});
    TextRenderOptions options{.shadow = TextShadow{{0, 0, 0, 255}, 0, 6}};
    SurfacePtr plain = RenderText(layout);
    SurfacePtr shadowed = RenderText(layout, options);
    int shadowOnly = 0;
    // Both surfaces are read with the plain one's bounds, so the shadow must not shrink the
    // surface.
    for (int y = 0; y < plain->h; ++y) {
        for (int x = 0; x < plain->w; ++x) {
            Pixel p = At(plain.get(), x, y);
            Pixel s = At(shadowed.get(), x, y);
            if (p.a == 255) {
                EXPECT_EQ(s.r, 255);  // the text is drawn over its shadow
            }
            // Blank without the shadow but opaque with it means shadow alone. White text over a
            // black shadow lets the red channel tell them apart: 255 against 0.
            if (p.a == 0 && s.a == 255) {
                EXPECT_EQ(s.r, 0);
                shadowOnly++;
            }
        }
    }
    EXPECT_GT(shadowOnly, 10);
}

TEST(TextRenderer, EmptyTextIsATransparentBox) {
    SurfacePtr surface = RenderText(Layout("", {.width = 30, .height = 20}));
    EXPECT_EQ(surface->w, 30);
    EXPECT_EQ(surface->h, 20);
    EXPECT_EQ(
        CountInk(surface.get(), 0, 30, {}).opaque + CountInk(surface.get(), 0, 30, {}).partial, 0);
}

}  // namespace
}  // namespace engine
