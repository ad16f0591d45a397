#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include "tests/engine/input/EventsFixture.h"

namespace engine {
namespace {

using shrine::test::Events;

TEST_F(Events, SlidersFollowThePointer) {
    auto& slider = Box("S", {100, 0, 200, 20}).AddComponent<Slider>();
    float reported = -1;
    slider.OnValueChangedAsObservable().Subscribe([&](float v) { reported = v; });
    Input::Post({PointerAction::Down, {150, 10}});
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    GameObject& handle = CreateObject("Handle", &slider.gameObject());
    handle.EditLayout();  // a UI object
    Input::Post({PointerAction::Move, {400, 10}});
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    EXPECT_FLOAT_EQ(reported, 1.0f);
    EXPECT_FLOAT_EQ(handle.Layout().anchorMin.x, 1.0f) << "the knob follows the value";
    slider.SetValue(0.5f);
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(handle.Layout().anchorMax.x, 0.5f);
}

// A 20-unit knob travels between 10 and 190 units along a 200-unit slider, so it stays
// inside at both ends; the fill reaches the knob's centre.
TEST_F(Events, ASliderKeepsItsKnobInsideAndFillsUpToIt) {
    auto& slider = Box("S", {100, 0, 200, 20}).AddComponent<Slider>();
    GameObject& handle = CreateObject("Handle", &slider.gameObject());
    handle.EditLayout() = {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20}};
    GameObject& fill = CreateObject("Fill", &slider.gameObject());
    fill.EditLayout() = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    for (float value : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(value);
        slider.SetValue(value);
        engine.Frame(1.0f / 60);
        const Rect knob = handle.WorldRect();
        EXPECT_FLOAT_EQ(knob.x + knob.width / 2, 110 + 180 * value);
        EXPECT_GE(knob.x, 100);
        EXPECT_LE(knob.x + knob.width, 300);
        const Rect filled = fill.WorldRect();
        EXPECT_FLOAT_EQ(filled.x, 100);
        EXPECT_FLOAT_EQ(filled.x + filled.width, 110 + 180 * value);
    }
    // A press on the knob's place at full reads full.
    Input::Post({PointerAction::Down, {290, 10}});
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
}

}  // namespace
}  // namespace engine
