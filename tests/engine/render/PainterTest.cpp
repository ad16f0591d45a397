/*
 * Draws rectangles and a two-colour texture over a blue canvas and samples single pixels to check
 * placement, blending, rotation, flipping and tint. Both the painter and PixelAt count y from the
 * bottom, and positive angles turn counter-clockwise. A pivot is a fraction of the rectangle, with
 * (0, 0) its bottom-left corner and the centre as the default. Tests that draw several times begin
 * a new frame in between, because blended results depend on the colour underneath.
 */
#include "engine/render/Painter.h"

#include <gtest/gtest.h>

#include <memory>

#include "RenderTestSupport.h"
#include "engine/render/Display.h"
#include "engine/render/TexturePtr.h"

namespace engine::render {
namespace {

using shrine::test::ExpectNear;
using shrine::test::PixelAt;
using shrine::test::Rgba;

class PainterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        display_ = Display::CreateHeadless({100, 100});
        display_->BeginFrame({0, 0, 1, 1});
    }

    // A 2x1 texture: left pixel red, right pixel green, nearest sampling so the halves stay
    // crisp when stretched.
    SDL_Texture* RedGreenTexture() {
        texture_.reset(SDL_CreateTexture(display_->Renderer(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, 2, 1));
        const Uint32 pixels[2] = {0xFFFF0000u, 0xFF00FF00u};
        // The pitch is 8 bytes: two pixels of 4 bytes each.
        SDL_UpdateTexture(texture_.get(), nullptr, pixels, 8);
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
        return texture_.get();
    }

    std::unique_ptr<Display> display_;
    // Declared after the display so that it is destroyed first, while the renderer it was created
    // with still exists.
    TexturePtr texture_;
};

TEST_F(PainterTest, FillRectUsesBottomLeftOriginAndBlendsOpacity) {
    Painter painter = display_->GetPainter();
    painter.FillRect({0, 0, 50, 20}, {1, 0, 0, 1});
    painter.FillRect({50, 80, 50, 20}, {1, 0, 0, 0.5f});
    ExpectNear(PixelAt(*display_, 10, 10), {255, 0, 0, 255}, 0, "opaque, bottom rows");
    ExpectNear(PixelAt(*display_, 10, 90), {0, 0, 255, 255}, 0, "top left untouched");
    // Half of red 255 plus half of blue 255 gives about (128, 0, 127), and the tolerance of 2
    // allows for rounding.
    ExpectNear(PixelAt(*display_, 75, 90), {128, 0, 127, 255}, 2, "half red over blue");
    ExpectNear(PixelAt(*display_, 75, 10), {0, 0, 255, 255}, 0, "bottom right untouched");
}

TEST_F(PainterTest, FillRectRotatesAboutItsCentre) {
    Painter painter = display_->GetPainter();
    // A wide bar turned 90 degrees stands upright.
    painter.FillRect({20, 45, 60, 10}, {1, 1, 1, 1}, 90);
    // The bar is centred on (50, 50), so upright it covers x 45 to 55 and y 20 to 80; both arm
    // samples lie inside and the old left end lies outside.
    ExpectNear(PixelAt(*display_, 50, 75), {255, 255, 255, 255}, 0, "upper arm");
    ExpectNear(PixelAt(*display_, 50, 25), {255, 255, 255, 255}, 0, "lower arm");
    ExpectNear(PixelAt(*display_, 25, 50), {0, 0, 255, 255}, 0, "old left end is empty");
}

TEST_F(PainterTest, FillRectRotatesAboutAGivenPivot) {
    Painter painter = display_->GetPainter();
    // Turned a quarter about its bottom-left corner (10, 10), the bar rises from there and
    // its thickness lies to the left.
    painter.FillRect({10, 10, 60, 10}, {1, 1, 1, 1}, 90, {0, 0});
    // After the turn the bar covers x 0 to 10 and y 10 to 70, so (5, 60) is near its upper end.
    ExpectNear(PixelAt(*display_, 5, 60), {255, 255, 255, 255}, 0, "raised arm");
    ExpectNear(PixelAt(*display_, 40, 15), {0, 0, 255, 255}, 0, "where it lay");
    ExpectNear(PixelAt(*display_, 15, 40), {0, 0, 255, 255}, 0, "right of the corner");
}

TEST_F(PainterTest, TextureRotationFlipTintAndOpacity) {
    SDL_Texture* texture = RedGreenTexture();
    Painter painter = display_->GetPainter();
    // Only one pair of samples is used per case: left and right when the halves lie side by side,
    // top and bottom when the turn has stacked them.
    struct Case {
        const char* name;
        DrawParams params;
        Rgba first;   // sampled at (30, 50)
        Rgba second;  // sampled at (70, 50)
        Rgba top;     // sampled at (50, 70)
        Rgba bottom;  // sampled at (50, 30)
    } cases[] = {
        {"plain", {}, {255, 0, 0, 255}, {0, 255, 0, 255}, {}, {}},
        {"flipX", {.flipX = true}, {0, 255, 0, 255}, {255, 0, 0, 255}, {}, {}},
        // Counter-clockwise: the left (red) half swings down, the right (green) half up.
        {"rotate90", {.rotationDegrees = 90}, {}, {}, {0, 255, 0, 255}, {255, 0, 0, 255}},
        {"tint", {.tint = {0.5f, 1, 1, 1}}, {128, 0, 0, 255}, {0, 255, 0, 255}, {}, {}},
        {"opacity", {.opacity = 0.5f}, {128, 0, 127, 255}, {0, 128, 127, 255}, {}, {}},
    };
    for (const Case& c : cases) {
        display_->BeginFrame({0, 0, 1, 1});
        painter.DrawTexture(texture, {10, 10, 80, 80}, c.params);
        // Alpha 0 in the first colour marks the left and right pair as unused and selects the
        // vertical one.
        if (c.first.a != 0) {
            ExpectNear(PixelAt(*display_, 30, 50), c.first, 2, c.name);
            ExpectNear(PixelAt(*display_, 70, 50), c.second, 2, c.name);
        } else {
            ExpectNear(PixelAt(*display_, 50, 70), c.top, 2, c.name);
            ExpectNear(PixelAt(*display_, 50, 30), c.bottom, 2, c.name);
        }
    }
}

TEST_F(PainterTest, CopiedTextureStillBlendsWhenSeeThroughOrTurned) {
    // How the texture cache marks an opaque texture: copied, not blended.
    SDL_Texture* texture = RedGreenTexture();
    // Must follow RedGreenTexture, which sets the blending mode itself.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    Painter painter = display_->GetPainter();

    painter.DrawTexture(texture, {10, 10, 80, 80});
    ExpectNear(PixelAt(*display_, 30, 50), {255, 0, 0, 255}, 0, "copied");

    // Without a fresh blue canvas the half-opaque red would blend over the red of the previous
    // draw and show no difference.
    display_->BeginFrame({0, 0, 1, 1});
    painter.DrawTexture(texture, {10, 10, 80, 80}, {.opacity = 0.5f});
    ExpectNear(PixelAt(*display_, 30, 50), {128, 0, 127, 255}, 2, "half opacity blends");

    display_->BeginFrame({0, 0, 1, 1});
    painter.DrawTexture(texture, {30, 30, 40, 40}, {.rotationDegrees = 45});
    // The square reaches about 28 pixels from its centre (50, 50) along the axes once turned, so
    // (32, 32), inside it before, now lies beyond its edge. A plain copy of the turned texture
    // could overwrite the blue there.
    ExpectNear(PixelAt(*display_, 32, 32), {0, 0, 255, 255}, 0, "turned: its corners stay clear");
    // Turning (50, 40) back by 45 degrees puts it left of the centre, in the red half.
    ExpectNear(PixelAt(*display_, 50, 40), {255, 0, 0, 255}, 2, "turned: its middle is drawn");

    // Starts as the other mode, so a failed query cannot pass the check. Drawing may switch the
    // mode for a while, but the texture must end up with the one it had.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_NONE) << "the texture keeps its own mode";
}

TEST_F(PainterTest, TextureRotatesAboutThePivot) {
    Painter painter = display_->GetPainter();
    // Pivot at the bottom-left corner: a quarter turn moves the whole rectangle to the left of
    // the pivot.
    painter.DrawTexture(RedGreenTexture(), {50, 50, 40, 20},
                        {.rotationDegrees = 90, .pivot = {0, 0}});
    // The turned rectangle covers x 30 to 50 and y 50 to 90. Its left half, red, fills y 50 to 70
    // and the green half y 70 to 90.
    ExpectNear(PixelAt(*display_, 60, 60), {0, 0, 255, 255}, 0, "right of the pivot is empty");
    ExpectNear(PixelAt(*display_, 40, 60), {255, 0, 0, 255}, 2, "red half above the pivot");
    ExpectNear(PixelAt(*display_, 40, 80), {0, 255, 0, 255}, 2, "green half further up");
}

}  // namespace
}  // namespace engine::render
