/*
 * Checks that a draw is skipped when a later opaque part covers it, and that it returns as soon as
 * the cover no longer does. The first tests feed rectangles straight to Occlusion and check the
 * geometry. The others render a scene in which a green world figure lies under a red canvas panel,
 * and use the figure's draw counter to tell whether it was skipped, since a covered figure leaves
 * no trace in the pixels.
 */
#include "engine/graphics/Occlusion.h"

#include <gtest/gtest.h>

#include <functional>

#include "GraphicsFixture.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/WorldDrawable.h"
#include "engine/ui/Text.h"

namespace shrine::test {
using namespace engine;
namespace {

TEST(OcclusionRules, OnlyALaterOpaquePartThatHoldsTheWholeDrawHidesIt) {
    Occlusion occlusion;
    const Size canvas{540, 960};
    // The part spans 100 to 400 across and 100 to 500 up. A draw 300 wide from 150 ends at 450 and
    // sticks out. One starting at 101 is refused and one at 102 accepted, so the inset required is
    // more than 1 and at most 2 pixels.
    occlusion.AddOpaque(5, {100, 100, 300, 400}, canvas);
    struct Case {
        const char* name;
        size_t order;
        Rect bounds;
        bool hidden;
    } cases[] = {
        {"inside, drawn before", 4, {150, 150, 100, 100}, true},
        {"inside, drawn after", 6, {150, 150, 100, 100}, false},
        {"the panel itself", 5, {150, 150, 100, 100}, false},
        {"reaching past its edge", 4, {150, 150, 300, 100}, false},
        {"within the margin of its edge", 4, {101, 150, 100, 100}, false},
        {"just inside the margin", 4, {102, 102, 100, 100}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(occlusion.Hides(c.order, c.bounds), c.hidden) << c.name;

    // Sides on the canvas's edges at whole pixels cover up to them; fractional ones do not.
    occlusion.Clear();
    // With no opaque part recorded nothing is hidden, which also shows that Clear dropped the
    // panel.
    EXPECT_FALSE(occlusion.Hides(0, {150, 150, 10, 10}));
    occlusion.AddOpaque(1, {0, 0, 540, 960}, canvas);
    EXPECT_TRUE(occlusion.Hides(0, {0, 0, 540, 960}));
    EXPECT_TRUE(occlusion.Hides(0, {-5, -5, 600, 1000})) << "past the canvas is nothing to show";
    occlusion.Clear();
    // A left side at 0.5 covers the first pixel column only in part, so what lies beneath could
    // still show there.
    occlusion.AddOpaque(1, {0.5f, 0, 539.5f, 960}, canvas);
    EXPECT_FALSE(occlusion.Hides(0, {0, 0, 540, 960}));
}

TEST(OcclusionRules, BoundsHoldTheTurnedRectangleAndTheMargin) {
    // Taken from the class, so the expected values follow if the margin is changed.
    const float m = Occlusion::kMargin;
    EXPECT_EQ(Occlusion::Bounds({10, 20, 100, 50}),
              (Rect{10 - m, 20 - m, 100 + 2 * m, 50 + 2 * m}));
    // A quarter turn about the bottom-left corner stands it up to the left of that corner.
    const Rect turned = Occlusion::Bounds({10, 20, 100, 50}, 90, {0, 0});
    // The height of 50 now reaches left from x = 10 to -40, and the width of 100 reaches up from y
    // = 20 to 120. The tolerance absorbs rounding in the rotation.
    EXPECT_NEAR(turned.x, -40 - m, 1e-3);
    EXPECT_NEAR(turned.y, 20 - m, 1e-3);
    EXPECT_NEAR(turned.width, 50 + 2 * m, 1e-3);
    EXPECT_NEAR(turned.height, 100 + 2 * m, 1e-3);
}

// A world drawable that paints a green square where the test says and counts its draws.
class CountingDrawable : public Component, public WorldDrawable {
  public:
    Rect bounds;
    int draws = 0;
    int WorldSortingOrder() const override { return 0; }
    void DrawWorld(SceneRenderer&, render::Painter& painter, const render::OrthoCamera&) override {
        ++draws;
        painter.FillRect(bounds, {0, 1, 0, 1});
    }
    // Reports the same rectangle that DrawWorld fills. If it were smaller than what is painted, a
    // figure still partly visible could be skipped.
    std::optional<Rect> DrawnBounds(const render::OrthoCamera&) const override { return bounds; }
};

class OcclusionTest : public GraphicsFixture {
  protected:
    OcclusionTest() {
        GameObject& camera = CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>().backgroundColor = {0, 0, 0.25f, 1};
        drawable_ = &CreateObject("Figure").AddComponent<CountingDrawable>();
        // The figure spans 220 to 320 across and 400 to 500 up, well inside the panel's 100 to 440
        // and 200 to 700, so it starts out hidden.
        drawable_->bounds = {220, 400, 100, 100};
        canvas_ = &MakeCanvas();
        panel_ = &SolidImage(*canvas_, "Panel", {100, 200, 340, 500}, {1, 1, 1, 1});
        panel_->sprite = {"Test/red"};
    }

    // Draws a frame; whether the figure was drawn in it.
    bool FigureDrawn() {
        const int before = drawable_->draws;
        Frame();
        return drawable_->draws > before;
    }

    // These point to objects living in the fixture's engine and are not owned here.
    CountingDrawable* drawable_;
    GameObject* canvas_;
    Image* panel_;
};

TEST_F(OcclusionTest, AnOpaquePanelHidesWhatLiesWhollyUnderItUntilItGoes) {
    EXPECT_FALSE(FigureDrawn());
    // This is the middle of the figure, where the panel's red must show instead of green.
    EXPECT_TRUE(Near(Pixel(270, 450), {255, 0, 0}));

    // Every change that lets the figure show draws it in that very frame.
    struct Change {
        const char* name;
        // The changes run one after another on the same scene, so undo has to restore exactly what
        // apply altered, or the next case would start with the figure already showing.
        std::function<void()> apply, undo;
    } changes[] = {
        {"panel gone", [this] { panel_->gameObject().SetActive(false); },
         [this] { panel_->gameObject().SetActive(true); }},
        {"panel see-through", [this] { panel_->color.a = 0.5f; }, [this] { panel_->color.a = 1; }},
        {"panel turned", [this] { panel_->gameObject().SetLocalRotation(10); },
         [this] { panel_->gameObject().SetLocalRotation(0); }},
        {"figure moved past its edge", [this] { drawable_->bounds.x = 400; },
         [this] { drawable_->bounds.x = 220; }},
        {"panel's picture lets its middle through", [this] { panel_->sprite = {"Test/clear"}; },
         [this] { panel_->sprite = {"Test/red"}; }},
    };
    // A fill of none leaves the picture transparent. The panel's tint stays opaque, so this case
    // shows that the picture's own pixels count as well.
    WriteSvg("Test/clear", 100, 100, "none");
    for (const Change& change : changes) {
        change.apply();
        EXPECT_TRUE(FigureDrawn()) << change.name;
        change.undo();
        EXPECT_FALSE(FigureDrawn()) << "back: " << change.name;
    }
    panel_->gameObject().SetActive(false);
    Frame();
    // Confirms by colour that the figure is really on the screen, not just counted as drawn.
    EXPECT_TRUE(Near(Pixel(270, 450), {0, 255, 0}));
}

TEST_F(OcclusionTest, AWhollyOpaquePictureOverTheCanvasHidesTheClearAndAllBefore) {
    // Takes the panel away so that the cover added below is the one thing that can hide the
    // figure.
    panel_->gameObject().SetActive(false);
    Text& label = Box(*canvas_, "Under", {100, 100, 200, 50}).AddComponent<Text>();
    label.text = "下の文字";
    Frame();
    const int renders = renderer_->TextTextures().RenderCount();
    EXPECT_EQ(renders, 1);

    Image& cover = SolidImage(*canvas_, "Cover", {0, 0, 540, 960}, {1, 1, 1, 1});
    cover.sprite = {"Test/white"};
    // FigureDrawn also renders the frame that the pixel checks below read.
    EXPECT_FALSE(FigureDrawn());
    EXPECT_TRUE(Near(Pixel(5, 5), {255, 255, 255}));
    EXPECT_TRUE(Near(Pixel(535, 955), {255, 255, 255}));
    // The hidden label keeps its texture: it shows again without being drawn anew.
    cover.gameObject().SetActive(false);
    EXPECT_TRUE(FigureDrawn());
    // The camera's blue of 0.25 comes to 0.25 * 255, about 64.
    EXPECT_TRUE(Near(Pixel(5, 5), {0, 0, 64})) << "the clear is back";
    EXPECT_EQ(renderer_->TextTextures().RenderCount(), renders);
}

}  // namespace
}  // namespace shrine::test
