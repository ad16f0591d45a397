/*
 * Checks how pictures become textures: raster size and reuse, edge colour, loading spread over
 * frames, opaque areas, natural sizes and errors. The tests write small SVG or PNG files into a
 * temporary directory, ask the cache for a texture at a drawn size, then inspect the texture or
 * draw it on a headless display and read the pixels back. The cache works on the display's
 * renderer, so the display has to exist first and go last.
 */
#include "engine/render/TextureCache.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/Display.h"
#include "tests/support/TempDir.h"

namespace engine::render {
namespace {

using shrine::test::ExpectNear;
using shrine::test::PixelAt;

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read straight after.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// A white disc touching the edges of a 200x160 picture: its rim is all half-transparent white.
const char* kDiscSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="160" viewBox="0 0 200 160">)"
    R"(<ellipse cx="100" cy="80" rx="100" ry="80" fill="#ffffff"/></svg>)";

// Gives each test its own directory, display, cache and disc file. Members are destroyed in
// reverse order, so the cache goes before the display whose renderer it uses, and the directory
// outlives both.
class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        display_ = Display::CreateHeadless({200, 200});
        cache_ = std::make_unique<TextureCache>(display_->Renderer());
        svg_ = dir_.File("disc.svg");
        WriteFile(svg_, kDiscSvg);
    }
    shrine::test::TempDir dir_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<TextureCache> cache_;
    std::string svg_;
};

TEST_F(TextureCacheTest, SvgEdgesStayTheirOwnColour) {
    // On a white canvas a white disc must leave no trace; dark rims mean premultiplied alpha
    // was blended as straight alpha.
    display_->BeginFrame({1, 1, 1, 1});
    Painter painter = display_->GetPainter();
    // The raster has the size of the target rectangle, so no scaling blurs the rim; the picture is
    // centred in the 200 pixel high canvas with 20 rows free above and below.
    painter.DrawTexture(cache_->Get(svg_, {200, 160}), {0, 20, 200, 160});
    int darkest = 255;
    for (int y = 0; y < 200; y += 2) {
        for (int x = 0; x < 200; x += 2) {
            const auto p = PixelAt(*display_, x, y);
            darkest = std::min({darkest, p.r, p.g, p.b});
        }
    }
    // A half-covered white rim pixel is stored as about 128 when premultiplied. Blending that as
    // straight alpha over white gives about 64 + 127 = 191, far below this limit; the two levels
    // of slack allow for rounding.
    EXPECT_GE(darkest, 253);

    // On black, the centre is white and a corner outside the disc is still black.
    display_->BeginFrame({0, 0, 0, 1});
    painter.DrawTexture(cache_->Get(svg_, {200, 160}), {0, 20, 200, 160});
    ExpectNear(PixelAt(*display_, 100, 100), {255, 255, 255, 255}, 0, "centre");
    // This pixel lies 2 right of and 2 above the picture's lower left corner, well outside the
    // ellipse.
    ExpectNear(PixelAt(*display_, 2, 22), {0, 0, 0, 255}, 0, "corner");
}

// Asks the texture itself, so tests compare the size that was really rastered and not the size
// requested.
Size SizeOf(SDL_Texture* texture) {
    Size size;
    SDL_QueryTexture(texture, nullptr, nullptr, &size.w, &size.h);
    return size;
}

TEST_F(TextureCacheTest, RastersAtTheFirstDrawnSizeAndReusesItWithinAStep) {
    SDL_Texture* first = cache_->Get(svg_, {100, 80});
    EXPECT_EQ(SizeOf(first), (Size{100, 80})) << "drawn at rest, it is copied without scaling";
    EXPECT_EQ(cache_->Get(svg_, {100, 80}), first);
    // A request for 103x79 gets the 100x80 raster back, and the load count shows that nothing was
    // rastered again.
    EXPECT_EQ(cache_->Get(svg_, {103, 79}), first) << "a few pixels of animation share a raster";
    EXPECT_EQ(cache_->LoadCount(), 1);

    // Twice the size is too far from the first raster to share it, so a second one is made, again
    // at exactly the requested size.
    SDL_Texture* bigger = cache_->Get(svg_, {200, 161});
    EXPECT_NE(bigger, first);
    EXPECT_EQ(SizeOf(bigger), (Size{200, 161}));
    EXPECT_EQ(cache_->LoadCount(), 2);
}

// The disc, drawn at 200x160 in one go and band by band over frames of a zero budget (one
// band a frame), must come out the same; a second picture waits while a frame's step is spent.
TEST_F(TextureCacheTest, ABudgetSpreadsARasterOverFramesWithTheSameResult) {
    // A separate cache keeps the reference out of the tested one, which would otherwise return it
    // at once and count its load.
    TextureCache whole(display_->Renderer());
    SDL_Texture* reference = whole.Get(svg_, {200, 160});

    const std::string other = dir_.File("other.svg");
    WriteFile(other, kDiscSvg);
    FillBudget budget;
    budget.SetPerFrame(std::chrono::seconds(0));
    SDL_Texture* banded = nullptr;
    int frames = 0;
    // The bound of ten ends the loop even if the raster never completes.
    while (!banded && frames < 10) {
        budget.BeginFrame(true);
        banded = cache_->Get(svg_, {200, 160}, &budget);
        // The disc asks first and uses up the frame's step, so this request gets nothing, even in
        // the frame that completes the disc.
        EXPECT_EQ(cache_->Get(other, {20, 20}, &budget), nullptr);
        // Both pictures wait while the disc is unfinished; once it is returned, only the other one
        // does.
        EXPECT_EQ(budget.Waiting(), banded ? 1 : 2);
        ++frames;
    }
    // Rounds up so that a last partial band costs a frame: with 64 rows a band, for instance, 160
    // rows would take (160 + 63) / 64 = 3 frames.
    EXPECT_EQ(frames, (160 + TextureCache::kBandRows - 1) / TextureCache::kBandRows);
    EXPECT_EQ(cache_->LoadCount(), 1) << "the waiting picture was not started";

    budget.BeginFrame(false);
    EXPECT_NE(cache_->Get(other, {20, 20}, &budget), nullptr) << "an unlimited frame loads at once";
    EXPECT_EQ(budget.Waiting(), 0);

    // Draws a texture on black, where differences in colour or alpha both show, and returns the
    // whole canvas. A row of the buffer is 200 pixels of 4 bytes.
    auto drawn = [&](SDL_Texture* texture) {
        display_->BeginFrame({0, 0, 0, 1});
        display_->GetPainter().DrawTexture(texture, {0, 20, 200, 160});
        std::vector<Uint32> pixels(200 * 200);
        EXPECT_EQ(SDL_RenderReadPixels(display_->Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       pixels.data(), 200 * 4),
                  0);
        return pixels;
    };
    EXPECT_TRUE(drawn(banded) == drawn(reference));
}

TEST_F(TextureCacheTest, KnowsTheOpaquePartOfEachRaster) {
    const std::string solid = dir_.File("solid.svg");
    WriteFile(solid, R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><rect )"
                     R"(width="100" height="50" fill="#336699"/></svg>)");
    // The veil: covers everything, hides nothing.
    const std::string veil = dir_.File("veil.svg");
    WriteFile(veil, R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><rect )"
                    R"(width="100" height="50" fill="#000" fill-opacity="0.6"/></svg>)");
    const std::string png = dir_.File("solid.png");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    // The alpha byte is FF, so the picture is fully opaque and a missing opaque area below cannot
    // come from its content.
    SDL_FillRect(surface, nullptr, 0xFF336699u);
    ASSERT_EQ(IMG_SavePNG(surface, png.c_str()), 0);
    SDL_FreeSurface(surface);

    auto blendMode = [](SDL_Texture* texture) {
        // Starts from the invalid mode, so a failed query matches neither of the expected ones.
        SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
        SDL_GetTextureBlendMode(texture, &mode);
        return mode;
    };
    // Opaque at its own size and at another.
    for (const Size drawn : {Size{100, 50}, Size{90, 45}}) {
        SDL_Texture* texture = cache_->Get(solid, drawn);
        // Areas are fractions of the texture, so full cover is the unit rectangle at both sizes.
        // Nothing beneath can show through, which is why blending can be off.
        EXPECT_EQ(cache_->OpaqueArea(texture), (Rect{0, 0, 1, 1}));
        EXPECT_EQ(blendMode(texture), SDL_BLENDMODE_NONE);
    }
    SDL_Texture* translucent = cache_->Get(veil, {100, 50});
    // At 0.6 opacity no pixel hides what lies behind it, so there is no area at all and blending
    // has to stay on.
    EXPECT_FALSE(cache_->OpaqueArea(translucent));
    EXPECT_EQ(blendMode(translucent), SDL_BLENDMODE_BLEND);

    // The disc hides a rectangle round its centre, inside the disc, but not all of it.
    SDL_Texture* disc = cache_->Get(svg_, {200, 160});
    EXPECT_EQ(blendMode(disc), SDL_BLENDMODE_BLEND);
    const std::optional<Rect> area = cache_->OpaqueArea(disc);
    ASSERT_TRUE(area);
    EXPECT_TRUE(area->Contains({0.5f, 0.5f}));
    // The largest rectangle that fits in an ellipse covers 2/pi, about 0.64, of its bounding box,
    // so 0.3 asks for a useful area without demanding the best one.
    EXPECT_GT(area->width * area->height, 0.3f);
    // Takes the farther edge on each axis, which gives the corner farthest from the centre. In
    // texture fractions the disc has radius 0.5, squared 0.25: edges 0.35 away give 0.49 + 0.49 =
    // 0.98, just inside.
    const float dx = std::max(std::abs(area->x - 0.5f), std::abs(area->x + area->width - 0.5f));
    const float dy = std::max(std::abs(area->y - 0.5f), std::abs(area->y + area->height - 0.5f));
    EXPECT_LE(dx * dx / 0.25f + dy * dy / 0.25f, 1.0f) << "its corners lie in the disc";

    // PNGs are not looked into: blended as before.
    EXPECT_FALSE(cache_->OpaqueArea(cache_->Get(png, {4, 4})));
}

TEST_F(TextureCacheTest, NaturalSizes) {
    EXPECT_EQ(cache_->NaturalSize(svg_), (Size{200, 160}));

    // With no width or height in the file, the size comes from the view box.
    const std::string viewBoxOnly = dir_.File("box.svg");
    WriteFile(viewBoxOnly,
              R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 40"><rect width="30" )"
              R"(height="40"/></svg>)");
    EXPECT_EQ(cache_->NaturalSize(viewBoxOnly), (Size{30, 40}));

    const std::string png = dir_.File("dot.png");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 7, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_EQ(IMG_SavePNG(surface, png.c_str()), 0);
    SDL_FreeSurface(surface);
    EXPECT_EQ(cache_->NaturalSize(png), (Size{7, 3}));
    // A PNG is one texture whatever size it is drawn at.
    EXPECT_EQ(cache_->Get(png, {70, 30}), cache_->Get(png, {7, 3}));
}

// Covers a missing file of each format and an SVG that exists but does not parse. Each has to
// throw a runtime error whose text contains the path, so that a log shows which picture failed.
TEST_F(TextureCacheTest, UnreadableFilesNameThePath) {
    const std::string broken = dir_.File("broken.svg");
    WriteFile(broken, "<svg this is not xml");
    for (const std::string& path : {dir_.File("missing.svg"), dir_.File("missing.png"), broken}) {
        try {
            cache_->Get(path, {10, 10});
            ADD_FAILURE() << "no error for " << path;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine::render
