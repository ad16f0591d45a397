/*
 * Checks the full-canvas fade and the busy spinner by drawing them on a headless display and
 * reading pixels back. The spinner keeps its own state: Start makes it visible, Update moves its
 * head bar, and Stop freezes it.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/BusySpinner.h"
#include "engine/render/Display.h"
#include "engine/render/FadeOverlay.h"

namespace engine::render {
namespace {

using shrine::test::ExpectNear;
using shrine::test::PixelAt;

TEST(FadeOverlay, CoversTheCanvasAtItsOpacity) {
    auto display = Display::CreateHeadless({60, 100});
    Painter painter = display->GetPainter();
    // Black over grey 200 leaves 200 * (1 - opacity), so 0.5 gives 100. Values just outside 0 to 1
    // must act like the nearest end.
    struct {
        float opacity;
        int expected;
    } cases[] = {{0, 200}, {0.5f, 100}, {1, 0}, {1.05f, 0}, {-0.01f, 200}};
    for (const auto& c : cases) {
        display->BeginFrame({200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1});
        DrawFadeOverlay(painter, {0, 0, 0, 1}, c.opacity);
        // Two opposite corners and a middle point show that the fade reaches the edges.
        for (auto [x, y] : {std::pair{0, 0}, {59, 99}, {30, 50}}) {
            EXPECT_NEAR(PixelAt(*display, x, y).r, c.expected, 1)
                << "opacity " << c.opacity << " at " << x << "," << y;
        }
    }
}

TEST(BusySpinner, DrawsARingOnlyWhileSpinning) {
    auto display = Display::CreateHeadless({540, 960});
    Painter painter = display->GetPainter();
    BusySpinner spinner;
    display->BeginFrame({0, 0, 0, 1});
    spinner.Draw(painter);
    // This is the spot where the head bar is checked below, so black here means nothing was drawn.
    ExpectNear(PixelAt(*display, 270, 500), {0, 0, 0, 255}, 0, "stopped");

    spinner.Start();
    spinner.Draw(painter);
    // The head bar sits straight above the centre, 27 px out with a 15 px bar.
    ExpectNear(PixelAt(*display, 270, 480 + 20), {255, 255, 255, 255}, 0, "head bar");
    ExpectNear(PixelAt(*display, 270, 480), {0, 0, 0, 255}, 0, "hollow middle");
    EXPECT_GT(PixelAt(*display, 250, 480).r, 0) << "bar at nine o'clock";
    EXPECT_LT(PixelAt(*display, 250, 480).r, 255) << "tail bars are fainter";
}

TEST(BusySpinner, HeadGoesRoundOncePerSecond) {
    BusySpinner spinner;
    spinner.Start();
    EXPECT_EQ(spinner.HeadBar(), 0);
    spinner.Update(0.25f);
    // A quarter turn moves the head by 3 bars, which makes 12 bars to a turn.
    EXPECT_EQ(spinner.HeadBar(), 3);
    spinner.Update(0.8f);
    // 0.25 + 0.8 = 1.05 seconds is one full turn and 0.05 over, less than the 1/12 second a bar
    // lasts.
    EXPECT_EQ(spinner.HeadBar(), 0);
    spinner.Stop();
    spinner.Update(0.25f);
    // Had time still counted, 0.05 + 0.25 = 0.3 seconds would put the head on bar 3.
    EXPECT_EQ(spinner.HeadBar(), 0) << "frozen while stopped";
    spinner.Start();
    EXPECT_EQ(spinner.HeadBar(), 0);
}

}  // namespace
}  // namespace engine::render
