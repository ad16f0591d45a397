/*
 * Checks how a canvas of fixed shape is fitted into a window and how points are carried between
 * the two. Fit takes the window in points, the output in pixels and the design size; the resulting
 * rectangle is in output pixels, and the mappings rest on it.
 */
#include "engine/render/Letterbox.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine::render {
namespace {

struct FitCase {
    const char* name;
    Size window;
    Size output;
    SDL_Rect canvas;
};

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFit, KeepsNineBySixteenCentred) {
    const FitCase& c = GetParam();
    // For the 1920 by 1080 output the height is the limit: 1080 * 9 / 16 = 607.5, rounded to 608,
    // and the bars are (1920 - 608) / 2 = 656. With an odd pixel left over, as at width 541, the
    // offset rounds down to 0.
    const Letterbox box = Letterbox::Fit(c.window, c.output, {540, 960});
    const SDL_Rect& r = box.CanvasRect();
    EXPECT_EQ(r.x, c.canvas.x);
    EXPECT_EQ(r.y, c.canvas.y);
    EXPECT_EQ(r.w, c.canvas.w);
    EXPECT_EQ(r.h, c.canvas.h);
}

// The lambda makes each case's name part of the test's name, so names must be unique and hold no
// spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    WindowSizes, LetterboxFit,
    ::testing::Values(FitCase{"Exact", {540, 960}, {540, 960}, {0, 0, 540, 960}},
                      FitCase{"HiDpi2x", {540, 960}, {1080, 1920}, {0, 0, 1080, 1920}},
                      FitCase{"Landscape", {1920, 1080}, {1920, 1080}, {656, 0, 608, 1080}},
                      FitCase{"LandscapeHiDpi2x", {960, 540}, {1920, 1080}, {656, 0, 608, 1080}},
                      FitCase{"TallPhone", {1080, 2400}, {1080, 2400}, {0, 240, 1080, 1920}},
                      FitCase{"TallPhoneHiDpi3x", {360, 800}, {1080, 2400}, {0, 240, 1080, 1920}},
                      FitCase{"OddWidth", {541, 960}, {541, 960}, {0, 0, 540, 960}},
                      FitCase{"Tiny", {9, 17}, {9, 17}, {0, 0, 9, 16}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Letterbox, MapsWindowPointsToCanvasPixelsFromBottomLeft) {
    // A 2x HiDPI landscape window: 960x540 points, 1920x1080 pixels, bars of 656 pixels.
    const Letterbox box = Letterbox::Fit({960, 540}, {1920, 1080}, {540, 960});
    EXPECT_FLOAT_EQ(box.PixelDensity(), 2.0f);
    struct {
        float wx, wy, cx, cy;
    } cases[] = {
        {328, 540, 0, 0},      // bottom-left of the canvas
        {632, 0, 608, 1080},   // top-right
        {480, 270, 304, 540},  // centre
        {0, 270, -656, 540},   // on the left bar: outside the canvas
    };
    for (const auto& c : cases) {
        // Scaled by the density, shifted by the bar, then flipped: 328 * 2 - 656 = 0 and 1080 -
        // 540 * 2 = 0. Points on a bar are not clamped and come out negative or past the canvas.
        const Vector2 p = box.WindowToCanvas(c.wx, c.wy);
        EXPECT_FLOAT_EQ(p.x, c.cx) << c.wx << "," << c.wy;
        EXPECT_FLOAT_EQ(p.y, c.cy) << c.wx << "," << c.wy;
        // And back, as the input method's candidate window is placed at a field.
        const Vector2 back = box.CanvasToWindow({c.cx, c.cy});
        EXPECT_FLOAT_EQ(back.x, c.wx) << c.cx << "," << c.cy;
        EXPECT_FLOAT_EQ(back.y, c.wy) << c.cx << "," << c.cy;
    }
    // Touches come as fractions of the window: 0.5 * 1920 - 656 = 304.
    const Vector2 touch = box.TouchToCanvas(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(touch.x, 304);
    EXPECT_FLOAT_EQ(touch.y, 540);
}

TEST(Letterbox, RejectsEmptySizes) {
    EXPECT_THROW(Letterbox::Fit({0, 960}, {540, 960}, {540, 960}), std::invalid_argument);
    EXPECT_THROW(Letterbox::Fit({540, 960}, {540, 0}, {540, 960}), std::invalid_argument);
    EXPECT_THROW(Letterbox::Fit({540, 960}, {540, 960}, {0, 0}), std::invalid_argument);
}

}  // namespace
}  // namespace engine::render
