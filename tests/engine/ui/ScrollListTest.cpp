/*
 * Drives a ScrollList with posted pointer events and checks its offset and the rows that were
 * clicked. The fixture builds the list, and its buttons append their row numbers to one shared
 * vector, which lets a test tell a scroll from a click. Each posted event is followed by a frame
 * before anything is asserted.
 */
#include "engine/ui/ScrollList.h"

#include <gtest/gtest.h>

#include "tests/engine/input/EventsFixture.h"

namespace engine {
namespace {

using shrine::test::Events;

// A 200-unit viewport at (0, 0) with ten 50-unit button rows: 300 units to scroll.
class ScrollEvents : public Events {
  protected:
    ScrollEvents() {
        GameObject& viewport = Box("Viewport", {0, 0, 200, 200});
        list = &viewport.AddComponent<ScrollList>();
        GameObject& content = CreateObject("Content", &viewport);
        list->content = Ref(&content);
        for (int i = 0; i < 10; ++i) {
            auto& row = Box("Row" + std::to_string(i), {0, 0, 200, 50}, &content);
            auto& button = row.AddComponent<Button>();
            button.OnClickAsObservable().Subscribe([this, i] { clicked.push_back(i); });
        }
        engine.Frame(1.0f / 60);
    }
    // Moves in five equal steps with a frame for each: a drag by 80 passes 16, 32, 48, 64 and 80
    // units from its start. The release comes at the point of the last move.
    void Drag(Vector2 from, Vector2 by) {
        Input::Post({PointerAction::Down, from});
        engine.Frame(1.0f / 60);
        for (int step = 1; step <= 5; ++step) {
            Input::Post({PointerAction::Move, from + by * (static_cast<float>(step) / 5)});
            engine.Frame(1.0f / 60);
        }
        Input::Post({PointerAction::Up, from + by});
        engine.Frame(1.0f / 60);
    }

    ScrollList* list = nullptr;
    std::vector<int> clicked;
};

TEST_F(ScrollEvents, ADragScrollsTheListWithoutClickingTheRowItBeganOn) {
    Drag({100, 175}, {0, 80});
    EXPECT_FLOAT_EQ(list->Offset(), 80) << "the whole drag, threshold included";
    EXPECT_TRUE(clicked.empty());
    // Row 0 now starts 80 units above the viewport's top: the top row is row 1.
    Tap({100, 175});
    // A point at y 175 lies 25 units below the viewport's top. With 80 units scrolled away that is
    // 105 units into the content, inside row 2, which covers 100 to 150.
    EXPECT_EQ(clicked, std::vector<int>{2});
    // A press that wanders less than the threshold is still a click.
    clicked.clear();
    Drag({100, 175}, {6, -3});
    EXPECT_EQ(clicked, std::vector<int>{2});
    EXPECT_FLOAT_EQ(list->Offset(), 80);
}

TEST_F(ScrollEvents, TheListStopsAtBothEnds) {
    // Far more than the 300 units available, so the offset is clamped; the way back, 300 less 900,
    // would otherwise end at -600.
    Drag({100, 100}, {0, 900});
    EXPECT_FLOAT_EQ(list->Offset(), 300);
    Drag({100, 100}, {0, -900});
    EXPECT_FLOAT_EQ(list->Offset(), 0);
}

TEST_F(ScrollEvents, TheWheelScrollsTheListUnderThePointer) {
    list->wheelStep = 40;
    Input::Post({PointerAction::Wheel, {100, 100}, -2});
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(list->Offset(), 80) << "towards the player: later rows";
    Input::Post({PointerAction::Wheel, {100, 100}, 1});
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(list->Offset(), 40);
    // The point is outside the 200-unit viewport. Five notches would add 200 and give 240, still
    // below the limit of 300, so clamping cannot hide a wrongly taken event.
    Input::Post({PointerAction::Wheel, {400, 400}, -5});
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(list->Offset(), 40) << "not over the list";
    EXPECT_TRUE(clicked.empty());
}

}  // namespace
}  // namespace engine
