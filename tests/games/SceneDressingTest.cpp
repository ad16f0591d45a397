// The background strips, the collider fitting and the pulsing icon of the jump scene.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/SpriteRenderer.h"
#include "engine/physics/BoxCollider2D.h"
#include "games/ResizeBoxCollier2D.h"
#include "games/ScrollAndBack.h"
#include "tests/games/JumpGameFixture.h"

namespace {

using SceneDressing = JumpGameTest;

TEST_F(SceneDressing, AStripPastItsEndCarriesTheOvershootBackToTheStart) {
    engine::GameObject& strip = Object("SkyA");
    auto* scroll = strip.GetComponent<ScrollAndBack>();
    scroll->speed_ = 6;
    scroll->startPositionX_ = 7.85f;
    scroll->endPositionX_ = -7.85f;
    strip.SetPosition({-7.80f, 1, 2});
    // 0.12 in one 0.02 s step: 7.85 - (-7.85 - -7.92).
    const float before = strip.Position().x;
    ASSERT_TRUE(Until([&] { return strip.Position().x != before; }, 10));
    EXPECT_NEAR(strip.Position().x, 7.78f, 1e-4);
    EXPECT_EQ(strip.Position().y, 1);
    EXPECT_EQ(strip.Position().z, 2);
}

TEST_F(SceneDressing, EachPairOfStripsStaysJoinedWithoutAGap) {
    for (int second = 0; second < 30; ++second) {
        Run(1);
        for (const char* layer : {"Sky", "Town", "Ground"}) {
            engine::GameObject& first = Object(std::string(layer) + "A");
            const float width = first.GetComponent<engine::SpriteRenderer>()->Size().x;
            const float a = first.Position().x;
            const float b = Object(std::string(layer) + "B").Position().x;
            // One strip's width apart, whichever leads.
            EXPECT_NEAR(std::abs(a - b), width, 1e-3) << layer << " after " << second << " s";
            // Between them they cover the screen, 5.625 wide round 0.
            EXPECT_LE(std::min(a, b) - width / 2, -2.82f) << layer;
            EXPECT_GE(std::max(a, b) + width / 2, 2.82f) << layer;
        }
    }
}

TEST_F(SceneDressing, AColliderLaidOutAsARectangleTakesTheRectanglesSize) {
    engine::GameObject& box = Object("CoinIcon");
    box.EditLayout().sizeDelta = {120, 40};
    auto& collider = box.AddComponent<engine::BoxCollider2D>();
    box.AddComponent<ResizeBoxCollier2D>();
    Frames(1);
    EXPECT_EQ(collider.Size(), (engine::Vector2{120, 40}));
}

TEST_F(SceneDressing, TheIconPulsesOnePunchAtATimeWithoutDrifting) {
    engine::GameObject& icon = Object("CoinIcon");
    // Three punches of 1.5 round the resting scale 1; punches stacked every frame would
    // each start from where the last had pushed it.
    for (int punch = 0; punch < 3; ++punch) {
        float largest = 1, smallest = 1;
        for (int frame = 0; frame < 60 * 5; ++frame) {
            Frames(1);
            largest = std::max(largest, icon.LocalScale().x);
            smallest = std::min(smallest, icon.LocalScale().x);
        }
        EXPECT_GT(largest, 2.0f) << punch;
        EXPECT_LE(largest, 2.5f + 1e-3) << punch;
        EXPECT_GE(smallest, -0.5f - 1e-3) << punch;
    }
}

}  // namespace
