/*
 * Checks which graphics a UI raycast returns for a point, and in what order. Each test builds
 * canvases and boxes through the fixture, then compares the names under a few chosen points with
 * the expected list, topmost first. The points sit on either side of an edge, so one layout shows
 * both a hit and a miss.
 */
#include "engine/graphics/UiRaycaster.h"

#include <gtest/gtest.h>

#include "GraphicsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace shrine::test {
using namespace engine;
namespace {

class UiRaycasterTest : public GraphicsFixture {
  protected:
    // Turns the hit graphics into object names but keeps the raycaster's order, so comparing lists
    // checks the stacking too.
    std::vector<std::string> HitNames(Vector2 point) {
        std::vector<std::string> names;
        for (Graphic* graphic : raycaster_.Raycast(point)) {
            names.push_back(graphic->gameObject().Name());
        }
        return names;
    }
    UiRaycaster raycaster_{engine_};
};

using Names = std::vector<std::string>;

TEST_F(UiRaycasterTest, TopmostFirstAcrossCanvasesAndChildren) {
    // Made first but given order 10, so the canvas order must beat creation order for Dialog to
    // come out on top.
    GameObject& dialogs = MakeCanvas(10);
    GameObject& screen = MakeCanvas(0);
    Image& panel = SolidImage(screen, "Panel", {0, 0, 540, 960}, {1, 1, 1, 1});
    SolidImage(panel.gameObject(), "Button", {100, 100, 200, 80}, {1, 1, 1, 1});
    SolidImage(dialogs, "Dialog", {150, 50, 300, 100}, {1, 1, 1, 1});

    EXPECT_EQ(HitNames({200, 120}), (Names{"Dialog", "Button", "Panel"}));
    // x 120 lies left of Dialog's edge at 150 but inside Button's span of 100 to 300.
    EXPECT_EQ(HitNames({120, 120}), (Names{"Button", "Panel"}));
    EXPECT_EQ(HitNames({500, 900}), (Names{"Panel"}));
    EXPECT_EQ(HitNames({600, 900}), (Names{}));
}

TEST_F(UiRaycasterTest, InvisibleBlockerStillTakesTheTouch) {
    GameObject& canvas = MakeCanvas();
    Image& button = SolidImage(canvas, "Button", {100, 100, 200, 80}, {1, 1, 1, 1});
    button.gameObject().AddComponent<Button>();
    // Alpha 0 draws nothing, yet the image still counts as a hit and comes first because it was
    // made after the button.
    SolidImage(canvas, "TouchBlocker", {0, 0, 540, 960}, {0, 0, 0, 0});
    EXPECT_EQ(HitNames({150, 150}), (Names{"TouchBlocker", "Button"}));
}

TEST_F(UiRaycasterTest, WhatCannotCatchTouchesIsSkipped) {
    GameObject& canvas = MakeCanvas();
    SolidImage(canvas, "Button", {0, 0, 540, 960}, {1, 1, 1, 1});

    GameObject& faded = Box(canvas, "Faded", {0, 0, 540, 960});
    // The flag sits on the parent, so UnderGroup must be skipped through its ancestor.
    faded.AddComponent<CanvasGroup>().blocksRaycasts = false;
    SolidImage(faded, "UnderGroup", {0, 0, 540, 960}, {1, 1, 1, 1});

    SolidImage(canvas, "NotATarget", {0, 0, 540, 960}, {1, 1, 1, 1}).raycastTarget = false;
    SolidImage(canvas, "Hidden", {0, 0, 540, 960}, {1, 1, 1, 1}).gameObject().SetActive(false);
    SolidImage(canvas, "Disabled", {0, 0, 540, 960}, {1, 1, 1, 1}).SetEnabled(false);
    Box(canvas, "Label", {0, 0, 540, 960}).AddComponent<Text>().text = "ラベル";

    EXPECT_EQ(HitNames({270, 480}), (Names{"Button"}));
}

TEST_F(UiRaycasterTest, TurnedAndScaledGraphicsAreHitWhereTheyAreDrawn) {
    GameObject& canvas = MakeCanvas();
    Image& bar = SolidImage(canvas, "Bar", {100, 100, 200, 20}, {1, 1, 1, 1});
    bar.gameObject().SetLocalRotation(90);  // now stands above (100, 100)
    GameObject& parent = Box(canvas, "Parent", {350, 650, 100, 100}, {0.5f, 0.5f});
    parent.SetLocalScale({2, 2, 1});
    SolidImage(parent, "Corner", {90, 90, 10, 10}, {1, 1, 1, 1});

    // Turned by 90 degrees about (100, 100), the bar covers x 80 to 100 and y 100 to 300. The next
    // point, (200, 110), would hit it only if the turn were ignored.
    EXPECT_EQ(HitNames({90, 250}), (Names{"Bar"}));
    EXPECT_EQ(HitNames({200, 110}), (Names{}));
    // Doubled about its centre (400, 700), Parent starts at (300, 600), so Corner covers 480 to
    // 500 by 780 to 800. Unscaled it would cover (445, 745), the point that must miss.
    EXPECT_EQ(HitNames({490, 790}), (Names{"Corner"}));
    EXPECT_EQ(HitNames({445, 745}), (Names{}));
}

TEST_F(UiRaycasterTest, AMaskedChildIsTouchedOnlyInsideTheMask) {
    GameObject& canvas = MakeCanvas();
    Image& viewport = SolidImage(canvas, "Viewport", {100, 100, 200, 200}, {1, 1, 1, 1});
    viewport.gameObject().AddComponent<RectMask>();
    // Row spans y 250 to 350 on the canvas, and the mask ends at 300.
    SolidImage(viewport.gameObject(), "Row", {0, 150, 200, 100}, {1, 1, 1, 1});
    EXPECT_EQ(HitNames({150, 280}), (Names{"Row", "Viewport"}));
    EXPECT_EQ(HitNames({150, 320}), (Names{})) << "the row's part outside the mask";
}

}  // namespace
}  // namespace shrine::test
