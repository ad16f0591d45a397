/*
 * Checks how buttons turn pointer events into clicks. Events are posted to Input or sent with Tap,
 * the engine's frames process them, and the tests then read the click count and the button's
 * state. Pressed follows the pointer itself, while LooksPressed also stays true for as long as a
 * throttled button is dropping taps.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "tests/engine/input/EventsFixture.h"

namespace engine {
namespace {

using shrine::test::Events;

TEST_F(Events, AClickIsAPressAndAReleaseOnTheSameButton) {
    int clicks = 0;
    Button& button = MakeButton("B", {0, 0, 100, 100}, &clicks);
    Input::Post({PointerAction::Down, {50, 50}});
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(button.Pressed()) << "visible pressed state while held";
    EXPECT_EQ(clicks, 0);
    Input::Post({PointerAction::Up, {60, 40}});
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(button.Pressed());
    EXPECT_EQ(clicks, 1);
    Tap({50, 50}, {300, 300});
    EXPECT_EQ(clicks, 1) << "released off the button";
}

TEST_F(Events, NonInteractableControlsTakeNoClicks) {
    int clicks = 0;
    Button& button = MakeButton("B", {0, 0, 100, 100}, &clicks);
    button.interactable = false;
    Tap({50, 50});
    // Switched back on so that the second tap is blocked by the canvas group alone.
    button.interactable = true;
    button.gameObject().AddComponent<CanvasGroup>().interactable = false;
    Tap({50, 50});
    EXPECT_EQ(clicks, 0);
}

TEST_F(Events, ChildGraphicsPressTheirButton) {
    int clicks = 0;
    Button& button = MakeButton("B", {0, 0, 200, 100}, &clicks);
    // The label lies over the tapped point, so the press lands on the child and has to reach its
    // parent.
    Box("Label", {10, 10, 50, 50}, &button.gameObject());
    Tap({20, 20});
    EXPECT_EQ(clicks, 1);
}

// A throttled button shows that it took a tap: it stays pressed-looking for its window, so
// the taps it drops there are seen to come too soon.
TEST_F(Events, AThrottledButtonLooksPressedWhileItsWindowHolds) {
    Button& button = Box("B", {0, 0, 100, 100}).AddComponent<Button>();
    int taken = 0;
    button.ThrottledClicks(1.0f).Subscribe([&] { taken++; });
    EXPECT_FALSE(button.LooksPressed());
    Tap({50, 50});
    EXPECT_EQ(taken, 1);
    EXPECT_FALSE(button.Pressed()) << "let go";
    EXPECT_TRUE(button.LooksPressed());
    for (int i = 0; i < 30; ++i)
        engine.Frame(1.0f / 60);
    Tap({50, 50});
    EXPECT_EQ(taken, 1) << "within the second: dropped";
    EXPECT_TRUE(button.LooksPressed());
    // Each batch of 30 frames is half a second, so the one-second window ends here. The dropped
    // tap did not start it again.
    for (int i = 0; i < 30; ++i)
        engine.Frame(1.0f / 60);
    EXPECT_FALSE(button.LooksPressed()) << "the window of the taken tap is over";
    Tap({50, 50});
    EXPECT_EQ(taken, 2);
}

}  // namespace
}  // namespace engine
