/*
 * Draws a small lantern scene on a headless display, runs the bloom pass over it and compares
 * pixels or the count of frame read-backs. The fixture owns the display, while each test builds
 * its own Bloom from that display's renderer. The order within a frame is fixed: begin the frame,
 * draw, set the intensity, then Apply, because the glow is made from what is already on the
 * canvas. PixelAt counts y from the bottom, as the painter does.
 */
#include "engine/render/Bloom.h"

#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/Display.h"

namespace engine::render {
namespace {

using shrine::test::PixelAt;

// Each Bloom is a local of a test body, so it is destroyed before the display whose renderer it
// was built from.
class BloomTest : public ::testing::Test {
  protected:
    void SetUp() override { display_ = Display::CreateHeadless({540, 960}); }

    // Dark sky with a white lantern in the middle and a dim grey patch in a corner.
    void DrawScene() {
        display_->BeginFrame({0.1f, 0.1f, 0.1f, 1});
        Painter painter = display_->GetPainter();
        painter.FillRect({250, 460, 40, 40}, {1, 1, 1, 1});
        painter.FillRect({20, 20, 60, 60}, {0.5f, 0.5f, 0.5f, 1});
    }

    std::vector<Uint32> Frame() {
        // The buffer holds one 32-bit value per canvas pixel, so it must match the size given in
        // SetUp, and the row pitch passed below is 540 * 4 bytes.
        std::vector<Uint32> pixels(540 * 960);
        SDL_RenderReadPixels(display_->Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             540 * 4);
        return pixels;
    }

    std::unique_ptr<Display> display_;
};

TEST_F(BloomTest, ZeroIntensityLeavesTheFrameUntouched) {
    Bloom bloom(display_->Renderer());
    DrawScene();
    const auto before = Frame();
    Painter painter = display_->GetPainter();
    bloom.intensity = 0;
    bloom.Apply(painter);
    EXPECT_EQ(Frame(), before);
}

TEST_F(BloomTest, BrightensAroundABrightSpotOnly) {
    Bloom bloom(display_->Renderer());
    Painter painter = display_->GetPainter();
    int previousHalo = 0;
    for (float intensity : {1.0f, 3.0f, 7.0f}) {
        // The scene is redrawn for each intensity, since a glow left from the previous pass would
        // add to the next one.
        DrawScene();
        const int haloBefore = PixelAt(*display_, 270, 510).r;  // 10 px above the lantern
        bloom.intensity = intensity;
        bloom.Apply(painter);
        const int halo = PixelAt(*display_, 270, 510).r;
        EXPECT_GT(halo, haloBefore) << "intensity " << intensity;
        EXPECT_GT(halo, previousHalo) << "stronger glow at " << intensity;
        previousHalo = halo;
        EXPECT_EQ(PixelAt(*display_, 270, 480).r, 255) << "the lantern stays white";
        // The sky value 0.1 becomes 0.1 * 255 = 25.5, stored as 26.
        EXPECT_EQ(PixelAt(*display_, 270, 800).r, 26) << "far sky unchanged";
        EXPECT_EQ(PixelAt(*display_, 50, 50).r, 128) << "grey is below the threshold";
    }
}

TEST_F(BloomTest, WorksOnCanvasesThatDoNotDivideEvenly) {
    auto odd = Display::CreateHeadless({103, 57});
    Bloom bloom(odd->Renderer());
    odd->BeginFrame({0, 0, 0, 1});
    Painter painter = odd->GetPainter();
    // The patch covers x 98 to 103 and y 50 to 57, right up to the top-right corner. The lit
    // sample at (95, 48) lies just outside it, so its light can come only from the glow.
    painter.FillRect({98, 50, 5, 7}, {1, 1, 1, 1});  // touches the ragged corner
    bloom.intensity = 2;
    bloom.Apply(painter);
    EXPECT_GT(PixelAt(*odd, 95, 48).r, 0);
    EXPECT_EQ(PixelAt(*odd, 5, 5).r, 0);
}

// The glow comes from reading the frame back, which stalls a GPU: it is kept while the frame
// under it stays the same, and a changing frame is read at most every third frame.
TEST_F(BloomTest, ReadsTheFrameBackOnlyWhenItChangedAndThenAtMostEveryThirdFrame) {
    Bloom bloom(display_->Renderer());
    for (int frame = 0; frame < 10; ++frame) {
        DrawScene();
        Painter painter = display_->GetPainter();
        bloom.intensity = 1.0f + 0.1f * static_cast<float>(frame);
        bloom.Apply(painter);
    }
    EXPECT_EQ(bloom.ReadBacks(), 1) << "a still picture under a rising glow";

    // The patch is missing and the lantern shifts by one pixel a frame, so all nine pictures
    // differ from the one before; one read per three frames gives 3 more.
    for (int frame = 0; frame < 9; ++frame) {
        display_->BeginFrame({0.1f, 0.1f, 0.1f, 1});
        Painter painter = display_->GetPainter();
        painter.FillRect({250.0f + static_cast<float>(frame), 460, 40, 40}, {1, 1, 1, 1});
        bloom.Apply(painter);
    }
    EXPECT_EQ(bloom.ReadBacks(), 1 + 3) << "a lantern moving every frame";

    DrawScene();
    // This painter is built directly instead of coming from the display, so two Apply calls on the
    // same picture cost two reads.
    Painter plain(display_->Renderer(), display_->CanvasSize());
    bloom.Apply(plain);
    bloom.Apply(plain);
    EXPECT_EQ(bloom.ReadBacks(), 1 + 3 + 2) << "a painter without a signature always reads";
}

}  // namespace
}  // namespace engine::render
