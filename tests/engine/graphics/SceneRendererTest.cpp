/*
 * Draws small scenes and checks them by reading pixels back or by comparing the renderer's running
 * counters. A typical test makes a canvas, adds boxes given as x, y, width and height relative to
 * their parent, calls Frame and then samples; a change to the scene shows only after another
 * Frame. Y grows upwards, and outside the half-size fixture at the end one canvas unit is one
 * pixel. The later tests follow what is kept between frames: picture and text textures, the glow
 * and the last painted frame.
 */
#include "engine/graphics/SceneRenderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "GraphicsFixture.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/graphics/BloomVolume.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScreenOverlay.h"
#include "engine/ui/Text.h"

namespace shrine::test {
using namespace engine;
namespace {

constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
    kWhite{255, 255, 255};

using SceneRendererTest = GraphicsFixture;

TEST_F(SceneRendererTest, ImageFillsItsRectangleWithItsColour) {
    GameObject& canvas = MakeCanvas();
    SolidImage(canvas, "Plain", {40, 60, 100, 50}, {1, 0, 0, 1});
    Image& pictured = SolidImage(canvas, "Pictured", {300, 600, 100, 50}, {0, 0, 1, 1});
    pictured.sprite = {"Test/white"};
    Frame();

    // The first box spans 40 to 140 by 60 to 110, the second 300 to 400 by 600 to 650. Samples lie
    // one to three units from an edge, so a box that is slightly shifted or resized fails, while
    // the blended edge itself is not sampled.
    for (auto [x, y, want] : {std::tuple{41, 61, kRed},
                              {138, 108, kRed},
                              {38, 80, kBlack},
                              {142, 80, kBlack},
                              {90, 58, kBlack},
                              {90, 112, kBlack},
                              {302, 602, kBlue},
                              {398, 648, kBlue},
                              {297, 620, kBlack},
                              {350, 652, kBlack}}) {
        EXPECT_TRUE(Near(Pixel(x, y), want)) << "at " << x << "," << y;
    }
}

TEST_F(SceneRendererTest, PreserveAspectFitsThePictureAboutThePivot) {
    // A 2:1 picture in a 100x200 box: 100x50, centred vertically.
    Image& image = SolidImage(MakeCanvas(), "Fit", {200, 300, 100, 200}, {1, 1, 1, 1});
    image.sprite = {"Test/white"};
    // With the pivot at the centre, the position has to name the centre too: 200 + 50 and 300 +
    // 100 keep the box where it was.
    image.gameObject().EditLayout().pivot = {0.5f, 0.5f};
    image.gameObject().EditLayout().anchoredPosition = {250, 400};
    image.preserveAspect = true;
    Frame();

    // The fitted picture covers y 375 to 425. The samples at 430 and 370 are still within the
    // 100x200 box but outside the picture, so a stretched picture would turn them white.
    EXPECT_TRUE(Near(Pixel(250, 400), kWhite));
    EXPECT_TRUE(Near(Pixel(250, 422), kWhite));
    EXPECT_TRUE(Near(Pixel(250, 430), kBlack));
    EXPECT_TRUE(Near(Pixel(250, 370), kBlack));
    EXPECT_TRUE(Near(Pixel(203, 400), kWhite));
}

TEST_F(SceneRendererTest, TextInkStaysInItsRectangleInItsColours) {
    GameObject& canvas = MakeCanvas();
    Text& text = Box(canvas, "Label", {100, 400, 300, 100}).AddComponent<Text>();
    text.text = "大吉<color=#00ff00>大吉</color>";
    text.fontSize = 60;
    text.color = {1, 0, 0, 1};
    Frame();

    int red = 0, green = 0, outside = 0;
    // The scan reaches 20 units past the box on all four sides to catch ink that spills out.
    for (int y = 380; y < 520; ++y) {
        for (int x = 80; x < 420; ++x) {
            const Rgb p = Pixel(x, y);
            const bool inside = x >= 100 && x < 400 && y >= 400 && y < 500;
            if (!inside) {
                // Outside the box even the faintest non-black pixel counts. Inside it, the
                // thresholds below pass over blended glyph edges.
                outside += p.r + p.g + p.b > 0;
                continue;
            }
            // Red characters sit left of the green ones: middle-centre alignment.
            if (p.r > 200 && p.g < 60) {
                ++red;
                EXPECT_LT(x, 250);
            }
            if (p.g > 200 && p.r < 60) {
                ++green;
                EXPECT_GT(x, 250);
            }
        }
    }
    EXPECT_GT(red, 300);
    EXPECT_GT(green, 300);
    EXPECT_EQ(outside, 0);
}

TEST_F(SceneRendererTest, AShadowColourDrawsAnOffsetCopyUnderTheText) {
    auto count = [this](Rgb want) {
        int n = 0;
        for (int y = 400; y < 500; ++y) {
            for (int x = 100; x < 400; ++x)
                n += Near(Pixel(x, y), want);
        }
        return n;
    };
    GameObject& canvas = MakeCanvas();
    Text& text = Box(canvas, "Label", {100, 400, 300, 100}).AddComponent<Text>();
    text.text = "大吉";
    text.fontSize = 60;
    text.color = {1, 0, 0, 1};
    Frame();
    // Control frame: without a shadow colour there is no blue, so the blue counted later must come
    // from the shadow.
    EXPECT_EQ(count(kBlue), 0);
    text.shadowColor = {0, 0, 1, 1};
    Frame();
    // The red text covers most of the copy beneath it and only the offset rim stays blue, hence a
    // much lower floor than for red.
    EXPECT_GT(count(kBlue), 20) << "the shadow shows beside the glyphs";
    EXPECT_GT(count(kRed), 300);
}

TEST_F(SceneRendererTest, CanvasGroupsScaleOpacity) {
    struct Case {
        float outer, inner, own;
        int grey;
    };
    // The three alphas multiply, and white over black shows the product directly: 0.5 * 0.5 * 1 *
    // 255 = 63.75, so grey 64. The case with 0.5 on the image itself gives the same grey, so it
    // makes no difference which level holds the alpha.
    for (const Case c : {Case{1, 1, 1, 255},
                         {0.5f, 1, 1, 128},
                         {0.5f, 0.5f, 1, 64},
                         {1, 0.5f, 0.5f, 64},
                         {0, 1, 1, 0}}) {
        GameObject& canvas = MakeCanvas();
        GameObject& panel = Box(canvas, "Panel", {0, 0, 540, 960});
        panel.AddComponent<CanvasGroup>().alpha = c.outer;
        GameObject& inner = Box(panel, "Inner", {0, 0, 540, 960});
        inner.AddComponent<CanvasGroup>().alpha = c.inner;
        Image& image = SolidImage(inner, "White", {100, 100, 50, 50}, {1, 1, 1, c.own});
        Frame();
        EXPECT_TRUE(Near(Pixel(120, 120), {c.grey, c.grey, c.grey}))
            << c.outer << " " << c.inner << " " << c.own;
        EXPECT_NEAR(image.EffectiveAlpha() * 255, c.grey, 1);
        // The canvas must be gone before the next pass, whose square lies in the same place and
        // would be blended over this one.
        engine_.DestroyNow(canvas);
    }
}

TEST_F(SceneRendererTest, PressedButtonIsTintedOrShowsItsPressedPicture) {
    GameObject& canvas = MakeCanvas();
    Image& tinted = SolidImage(canvas, "Tinted", {50, 50, 100, 100}, {1, 1, 1, 1});
    Button& tintButton = tinted.gameObject().AddComponent<Button>();
    tintButton.pressedColor = {0.5f, 0.25f, 1, 1};
    Image& swapped = SolidImage(canvas, "Swapped", {250, 50, 100, 100}, {1, 1, 1, 1});
    swapped.sprite = {"Test/white"};
    Button& swapButton = swapped.gameObject().AddComponent<Button>();
    swapButton.pressedSprite = {"Test/red"};

    Frame();
    EXPECT_TRUE(Near(Pixel(100, 100), kWhite));
    EXPECT_TRUE(Near(Pixel(300, 100), kWhite));

    tintButton.SetPressed(true);
    swapButton.SetPressed(true);
    Frame();
    // On a white image the pressed colour appears as it is: 0.5 * 255 = 127.5 and 0.25 * 255 =
    // 63.75. The other button has a pressed picture, which takes the place of its normal one.
    EXPECT_TRUE(Near(Pixel(100, 100), {128, 64, 255}));
    EXPECT_TRUE(Near(Pixel(300, 100), kRed));
}

TEST_F(SceneRendererTest, ChildrenCoverParentsAndCanvasesFollowSortingOrder) {
    GameObject& low = MakeCanvas(1);  // made first, drawn first by order only
    GameObject& high = MakeCanvas(5);
    GameObject& middle = MakeCanvas(3);
    SolidImage(high, "HighRed", {0, 0, 100, 100}, {1, 0, 0, 1});
    SolidImage(low, "LowGreen", {0, 0, 200, 100}, {0, 1, 0, 1});
    SolidImage(middle, "MiddleBlue", {0, 0, 300, 100}, {0, 0, 1, 1});
    Image& parent = SolidImage(low, "Parent", {0, 500, 200, 200}, {0, 1, 0, 1});
    SolidImage(parent.gameObject(), "Child", {50, 50, 50, 50}, {1, 0, 0, 1});
    Frame();

    // All three canvases overlap at x = 50, where sorting order 5 wins. The middle canvas was made
    // last, so drawing in creation order would give blue here.
    EXPECT_TRUE(Near(Pixel(50, 50), kRed));
    EXPECT_TRUE(Near(Pixel(150, 50), kBlue));
    EXPECT_TRUE(Near(Pixel(250, 50), kBlue));
    // The child's position counts from its parent's lower left corner: 0 + 50 and 500 + 50 put it
    // at 50 to 100 by 550 to 600, over the green parent.
    EXPECT_TRUE(Near(Pixel(75, 575), kRed));
    EXPECT_TRUE(Near(Pixel(25, 525), kGreen));
}

TEST_F(SceneRendererTest, RotationAndScaleTurnAboutThePivot) {
    GameObject& canvas = MakeCanvas();
    // A bar lying right of its pivot at (100, 100), turned a quarter: it now stands above it.
    Image& bar = SolidImage(canvas, "Bar", {100, 100, 200, 20}, {1, 1, 1, 1});
    bar.gameObject().SetLocalRotation(90);
    // A parent scaled twice about its centre (400, 700) carries its child's corner outwards.
    GameObject& parent = Box(canvas, "Parent", {350, 650, 100, 100}, {0.5f, 0.5f});
    parent.SetLocalScale({2, 2, 1});
    SolidImage(parent, "Corner", {90, 90, 10, 10}, {0, 0, 1, 1});
    Frame();

    // The turned bar spans x 80 to 100 and y 100 to 300. The second sample lies where the bar was
    // before turning, so it must now be black.
    EXPECT_TRUE(Near(Pixel(90, 250), kWhite));
    EXPECT_TRUE(Near(Pixel(200, 110), kBlack));
    // The child's near edge is 40 units from the parent's centre; doubled, that is 80, so it
    // starts at 480 across and 780 up.
    EXPECT_TRUE(Near(Pixel(490, 790), kBlue));  // corner square now spans 480..500
    // Unscaled, the child would span 440 to 450 by 740 to 750 and cover this point.
    EXPECT_TRUE(Near(Pixel(445, 745), kBlack));
}

TEST_F(SceneRendererTest, TextIsDrawnAgainOnlyWhenWhatItShowsChanges) {
    GameObject& canvas = MakeCanvas();
    Text& text = Box(canvas, "Label", {100, 400, 300, 100}).AddComponent<Text>();
    text.text = "今日は大吉";
    Frame();
    const TextTextureCache& cache = renderer_->TextTextures();
    // RenderCount is a running total, so the checks below follow how much it grows, not how many
    // textures exist.
    EXPECT_EQ(cache.RenderCount(), 1);

    // Fades, moves and scale tweens reuse the texture.
    text.color.a = 0.5f;
    text.gameObject().EditLayout().anchoredPosition = {120, 420};
    text.gameObject().SetLocalScale({1.5f, 1.5f, 1});
    Frame();
    Frame();
    EXPECT_EQ(cache.RenderCount(), 1);
    // A label faded out all the way keeps its texture for when it fades back in.
    text.color.a = 0;
    Frame();
    text.color.a = 1;
    Frame();
    EXPECT_EQ(cache.RenderCount(), 1);

    text.text = "今日は中吉";
    Frame();
    EXPECT_EQ(cache.RenderCount(), 2);
    // The hue is part of the texture, unlike the alpha changed above, so recolouring costs a new
    // render.
    text.color = {1, 0, 0, 1};
    Frame();
    EXPECT_EQ(cache.RenderCount(), 3);
    // A new box size also means a new render, while the scale set earlier only stretched the
    // finished texture.
    text.gameObject().EditLayout().sizeDelta = {200, 100};
    Frame();
    EXPECT_EQ(cache.RenderCount(), 4);

    // The cache lets go of a destroyed label's texture by the end of the next frame.
    engine_.DestroyNow(text.gameObject());
    Frame();
    EXPECT_EQ(cache.Size(), 0u);
}

TEST_F(SceneRendererTest, ARectMaskClipsItsDescendantsAndKeepsTheTextsItHides) {
    GameObject& canvas = MakeCanvas();
    GameObject& viewport = Box(canvas, "Viewport", {100, 300, 200, 200});
    viewport.AddComponent<RectMask>();
    // Half inside the mask, and a label wholly below it.
    SolidImage(viewport, "Row", {-50, 150, 300, 100}, {1, 0, 0, 1});
    Text& hidden = Box(viewport, "Hidden", {0, -150, 200, 100}).AddComponent<Text>();
    hidden.text = "見えない行";
    // A child of the canvas and not of the viewport, so the mask must leave it alone although it
    // lies outside the mask's rectangle.
    SolidImage(canvas, "Outside", {400, 300, 100, 100}, {0, 0, 1, 1});
    Frame();

    for (auto [x, y, want] : {std::tuple{110, 460, kRed},
                              {290, 490, kRed},
                              {90, 460, kBlack},
                              {310, 460, kBlack},
                              {200, 520, kBlack},
                              {200, 180, kBlack},
                              {450, 350, kBlue}}) {
        EXPECT_TRUE(Near(Pixel(x, y), want)) << "at " << x << "," << y;
    }
    // Scrolled out of view, the label keeps its texture for when it comes back.
    EXPECT_EQ(renderer_->TextTextures().RenderCount(), 0);
    // At 50 the label spans y 350 to 450, wholly inside the mask. This is its first time in view,
    // and only now is its texture rendered.
    hidden.gameObject().EditLayout().anchoredPosition.y = 50;
    Frame();
    EXPECT_EQ(renderer_->TextTextures().RenderCount(), 1);
    hidden.gameObject().EditLayout().anchoredPosition.y = -150;
    Frame();
    hidden.gameObject().EditLayout().anchoredPosition.y = 50;
    Frame();
    EXPECT_EQ(renderer_->TextTextures().RenderCount(), 1);
}

TEST_F(SceneRendererTest, BloomTakesTheStrongestActiveVolume) {
    SolidImage(MakeCanvas(), "Bright", {200, 400, 100, 100}, {1, 1, 1, 1});
    Frame();
    EXPECT_EQ(renderer_->BloomIntensity(), 0);
    // This point is 10 units left of the square's edge at x = 200, so added brightness here can
    // only be glow.
    const Rgb before = Pixel(190, 450);

    CreateObject("PostProcess").AddComponent<BloomVolume>().intensity = 2;
    CreateObject("Stronger").AddComponent<BloomVolume>().intensity = 5;
    GameObject& off = CreateObject("Off");
    off.AddComponent<BloomVolume>().intensity = 9;
    off.SetActive(false);
    Frame();
    // The result is the largest intensity among active volumes: 5, not the sum 7, nor the 9 on the
    // inactive object.
    EXPECT_EQ(renderer_->BloomIntensity(), 5);
    EXPECT_GT(Pixel(190, 450).r, before.r + 20);  // the glow spills past the edge
}

TEST_F(SceneRendererTest, OverlaysCoverEverythingIncludingTheGlow) {
    // A canvas order of 100 is far above the tint overlay's 1, which shows that overlays are not
    // sorted in among the canvases.
    SolidImage(MakeCanvas(100), "Bright", {0, 0, 540, 960}, {1, 1, 1, 1});
    CreateObject("PostProcess").AddComponent<BloomVolume>().intensity = 3;
    ScreenOverlay& fade = CreateObject("Fade").AddComponent<ScreenOverlay>();
    fade.color = {0, 0, 0, 1};
    ScreenOverlay& tint = CreateObject("Tint").AddComponent<ScreenOverlay>();
    tint.color = {0, 0, 1, 0.5f};
    tint.sortingOrder = 1;
    Frame();
    EXPECT_TRUE(Near(Pixel(270, 480), kWhite));  // neither is visible yet

    fade.visible = true;
    tint.visible = true;
    Frame();
    // The black fade goes down first and hides both picture and glow; half-strength blue over it
    // gives 0.5 * 255 = 127.5. Drawn the other way round, the fade would leave plain black.
    EXPECT_TRUE(Near(Pixel(270, 480), {0, 0, 128}));
}

// Under a fade at black a frame fills textures within its budget; a zero budget is one step
// a frame: the white picture, the red one's two bands, then the label. Once the screen shows
// again, a new picture loads in the frame that draws it.
TEST_F(SceneRendererTest, AnOpaqueOverlaySpreadsTextureFillingOverFrames) {
    // With no time allowed, progress doesn't depend on the speed of the machine, so the steps can
    // be compared frame by frame.
    renderer_->Fill().SetPerFrame(std::chrono::seconds(0));
    GameObject& canvas = MakeCanvas();
    SolidImage(canvas, "White", {0, 0, 100, 50}, {1, 1, 1, 1}).sprite = {"Test/white"};
    SolidImage(canvas, "Red", {0, 100, 100, 100}, {1, 1, 1, 1}).sprite = {"Test/red"};
    Text& label = Box(canvas, "Label", {200, 0, 200, 60}).AddComponent<Text>();
    label.text = "おみくじ";
    ScreenOverlay& fade = CreateObject("Fade").AddComponent<ScreenOverlay>();
    fade.color = {0, 0, 0, 1};
    fade.visible = true;

    struct Step {
        int loads, textRenders;
        bool ready;
    };
    std::vector<Step> steps;
    for (int i = 0; i < 5; ++i) {
        Frame();
        steps.push_back({renderer_->Textures().LoadCount(), renderer_->TextTextures().RenderCount(),
                         renderer_->TexturesReady()});
    }
    // LoadCount rises only when a picture is complete. Frame 0 finishes the white one, frame 1
    // fills the red one's first band and still shows 1, frame 2 completes it, and frame 3 renders
    // the label and reports ready. Frame 4 shows that nothing is left to do.
    const std::vector<Step> want{
        {1, 0, false}, {1, 0, false}, {2, 0, false}, {2, 1, true}, {2, 1, true}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(steps[i].loads, want[i].loads) << "frame " << i;
        EXPECT_EQ(steps[i].textRenders, want[i].textRenders) << "frame " << i;
        EXPECT_EQ(steps[i].ready, want[i].ready) << "frame " << i;
    }

    WriteSvg("Test/blue", 50, 50, "#0000ff");
    SolidImage(canvas, "Blue", {300, 300, 50, 50}, {1, 1, 1, 1}).sprite = {"Test/blue"};
    // The fade has to be hidden before the frame is drawn. With the scene in view, the blue
    // picture loads at once in spite of the zero budget, which brings the count to 3.
    fade.visible = false;
    Frame();
    EXPECT_EQ(renderer_->Textures().LoadCount(), 3);
    EXPECT_TRUE(renderer_->TexturesReady());
    EXPECT_TRUE(Near(Pixel(50, 150), kRed));
    EXPECT_TRUE(Near(Pixel(325, 325), kBlue));
}

// A phone's GPU may lose everything it held (SDL's render resets): every picture, label and
// glow is made again from its source and the screen looks as before.
TEST_F(SceneRendererTest, ARenderResetMakesEveryTextureAgainFromItsSource) {
    GameObject& canvas = MakeCanvas();
    SolidImage(canvas, "Red", {0, 100, 100, 100}, {1, 1, 1, 1}).sprite = {"Test/red"};
    Text& label = Box(canvas, "Label", {200, 0, 200, 60}).AddComponent<Text>();
    label.text = "おみくじ";
    // In SDL the first event means that the contents of render targets are lost, the second that
    // the textures themselves are. Both are expected to lead to the same full remake.
    for (Uint32 reset : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
        Frame();
        // The counters keep growing over both passes, so each pass takes its own baseline once a
        // frame has filled the caches.
        const int loads = renderer_->Textures().LoadCount();
        const int renders = renderer_->TextTextures().RenderCount();
        Frame();
        EXPECT_EQ(renderer_->Textures().LoadCount(), loads) << "cached while nothing was lost";

        // The event is handed straight to the display, so the test needs no real loss of the GPU's
        // contents.
        SDL_Event event{};
        event.type = reset;
        EXPECT_TRUE(display_->HandleEvent(event));
        Frame();
        EXPECT_EQ(renderer_->Textures().LoadCount(), loads + 1) << reset;
        EXPECT_EQ(renderer_->TextTextures().RenderCount(), renders + 1) << reset;
        EXPECT_TRUE(Near(Pixel(50, 150), kRed)) << reset;
    }
}

// A still screen costs nothing to show: the frame is not drawn and the display presents
// nothing, until something moves, a label changes, or the window system loses the pixels.
TEST_F(SceneRendererTest, AFrameThatChangesNothingIsNeitherDrawnNorPresented) {
    GameObject& canvas = MakeCanvas();
    Image& square = SolidImage(canvas, "Square", {0, 100, 100, 100}, {1, 0, 0, 1});
    Text& label = Box(canvas, "Label", {200, 0, 200, 60}).AddComponent<Text>();
    label.text = "おみくじ";
    // Drawing and presenting are counted separately, so this helper does both, as a running
    // program would.
    auto frame = [&] {
        Frame();
        display_->Present();
    };
    frame();
    // The first frame has to be painted, so the baselines are taken after it.
    const int painted = renderer_->PaintedFrames(), presents = display_->Presents();
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(renderer_->PaintedFrames(), painted);
    EXPECT_EQ(display_->Presents(), presents);
    EXPECT_TRUE(Near(Pixel(50, 150), kRed)) << "the screen keeps the last frame";

    square.gameObject().EditLayout().anchoredPosition = {300, 100};
    frame();
    EXPECT_EQ(display_->Presents(), presents + 1) << "moved";
    EXPECT_TRUE(Near(Pixel(350, 150), kRed));
    // The square's old place must be black again: a changed scene is painted afresh, not on top of
    // the kept frame.
    EXPECT_TRUE(Near(Pixel(50, 150), kBlack));

    // The new label's texture may take the freed one's address: still a change.
    label.text = "大吉";
    frame();
    EXPECT_EQ(display_->Presents(), presents + 2) << "relabelled";
    frame();
    EXPECT_EQ(display_->Presents(), presents + 2);

    SDL_Event exposed{};
    exposed.type = SDL_RENDER_TARGETS_RESET;
    display_->HandleEvent(exposed);
    frame();
    EXPECT_EQ(display_->Presents(), presents + 3) << "the pixels were lost";

    // Draw is called directly here and paints although nothing has changed. The four paints since
    // the baseline are the move, the new label, the reset and this one; the repeated still frames
    // added none.
    renderer_->Draw();
    EXPECT_EQ(renderer_->PaintedFrames(), painted + 4) << "a screenshot always draws";
}

// A glow over a picture that changed is worked out again a few frames later: those frames
// are drawn until it has caught up, then a still glow draws nothing more.
TEST_F(SceneRendererTest, AStillGlowStopsDrawingOnceItHasCaughtUp) {
    Image& bright = SolidImage(MakeCanvas(), "Bright", {200, 400, 100, 100}, {1, 1, 1, 1});
    CreateObject("PostProcess").AddComponent<BloomVolume>().intensity = 2;
    // Ten frames give the glow time to settle, so that the next frame can be expected to paint
    // nothing.
    for (int i = 0; i < 10; ++i)
        Frame();
    const int readBacks = renderer_->BloomReadBacks();
    const int painted = renderer_->PaintedFrames();
    Frame();
    EXPECT_EQ(renderer_->PaintedFrames(), painted);

    bright.gameObject().EditLayout().anchoredPosition = {100, 300};
    for (int i = 0; i < 10; ++i)
        Frame();
    // One move costs exactly one further read-back, however many frames are drawn until the glow
    // has caught up.
    EXPECT_EQ(renderer_->BloomReadBacks(), readBacks + 1) << "the glow follows the picture";
    // The square now starts at x = 100, so this point lies 5 units outside it. It is more than 100
    // units from the old place, so a glow that stayed behind would not light it.
    EXPECT_GT(Pixel(95, 350).r, 20) << "and spills past its new edge";
    const int caughtUp = renderer_->PaintedFrames();
    Frame();
    EXPECT_EQ(renderer_->PaintedFrames(), caughtUp);
}

TEST_F(SceneRendererTest, BusySpinnerDrawsOnlyWhileBusy) {
    auto lit = [&] {
        int count = 0;
        // The window is 200 units square around the screen's centre at (270, 480). Sampling every
        // second pixel both ways gives 10000 samples.
        for (int y = 380; y < 580; y += 2) {
            for (int x = 170; x < 370; x += 2)
                count += Pixel(x, y).r > 100;
        }
        return count;
    };
    // No canvas is made in this test, so the lit pixels come from the spinner alone.
    Frame();
    EXPECT_EQ(lit(), 0);
    Device::StartBusySpinner();
    Frame();
    EXPECT_GT(lit(), 20);
    // Device is switched through static calls, so stopping the spinner also keeps it out of later
    // tests.
    Device::StopBusySpinner();
    Frame();
    EXPECT_EQ(lit(), 0);
}

TEST_F(SceneRendererTest, MissingPictureIsReportedOnceAndDrawsNothing) {
    LogCapture log;
    Image& image = SolidImage(MakeCanvas(), "Lost", {0, 0, 100, 100}, {1, 1, 1, 1});
    image.sprite = {"Test/nowhere"};
    Frame();
    // The second frame wants the same lost picture again, yet the message must still have been
    // logged only once.
    Frame();
    EXPECT_EQ(log.Count("No picture at 'Test/nowhere' (wanted by 'Canvas/Lost')"), 1u)
        << log.Joined();
    // A white image without a sprite would fill its box with white, so black shows that a missing
    // picture is treated differently from none.
    EXPECT_TRUE(Near(Pixel(50, 50), kBlack));
}

// The same fixture on a 270x480 display, half the 540x960 canvas in both directions.
class HalfSizeDisplay : public GraphicsFixture {
  protected:
    HalfSizeDisplay() : GraphicsFixture({270, 480}) {}
};

TEST_F(HalfSizeDisplay, CanvasUnitsScaleToTheDisplayAndTheScreenFollows) {
    SolidImage(MakeCanvas(), "Red", {100, 200, 100, 100}, {1, 0, 0, 1});
    Frame();
    EXPECT_EQ(Screen::Width(), 270);
    EXPECT_EQ(Screen::Height(), 480);
    EXPECT_FLOAT_EQ(renderer_->CanvasScale(), 0.5f);
    // Screen pixels are divided by the scale: 135 / 0.5 = 270 and 240 / 0.5 = 480.
    EXPECT_EQ(renderer_->ScreenToCanvas({135, 240}), (Vector2{270, 480}));
    // The box of 100 to 200 by 200 to 300 canvas units lands on pixels 50 to 100 by 100 to 150.
    // The samples lie two pixels to either side of its edges.
    EXPECT_TRUE(Near(Pixel(52, 102), kRed));
    EXPECT_TRUE(Near(Pixel(98, 148), kRed));
    EXPECT_TRUE(Near(Pixel(48, 102), kBlack));
    EXPECT_TRUE(Near(Pixel(102, 148), kBlack));
}

}  // namespace
}  // namespace shrine::test
