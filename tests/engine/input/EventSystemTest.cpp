/*
 * Checks how posted pointer events travel through the event system to the objects under them.
 * Events wait in Input until an engine frame, when the event system raycasts and calls the
 * handlers on what it hit.
 */
#include "engine/input/EventSystem.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "tests/engine/input/EventsFixture.h"

namespace engine {
namespace {

using shrine::test::Events;

TEST(EventSystemLifetime, AnEventSystemThatGoesLeavesTheEngineRunning) {
    Engine engine;
    int raycasts = 0;
    {
        EventSystem events(
            engine,
            [&](Vector2) {
                raycasts++;
                return std::vector<Graphic*>{};
            },
            [](Vector2 screen) { return screen; });
        // Input is shared by the whole process, so events left by an earlier test are cleared
        // first.
        Input::Reset();
        Input::Post({PointerAction::Down, {10, 10}});
        engine.Frame(1.0f / 60);
    }
    EXPECT_EQ(raycasts, 1);
    // The release ends the earlier press, so the Down after it is a fresh one that would raycast
    // if the hook remained.
    Input::Post({PointerAction::Up, {10, 10}});
    Input::Post({PointerAction::Down, {10, 10}});
    engine.Frame(1.0f / 60);
    EXPECT_EQ(raycasts, 1) << "its hooks went with it";
}

TEST_F(Events, ABlockerOnTopSwallowsTouchesAndGroupsCanStopIt) {
    int clicks = 0;
    MakeButton("B", {0, 0, 100, 100}, &clicks);
    // Made after the button, so it lies on top; it has no click handler, yet it still stops the
    // tap.
    GameObject& blocker = Box("Blocker", {0, 0, 540, 960});
    Tap({50, 50});
    EXPECT_EQ(clicks, 0);
    auto& group = blocker.AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    Tap({50, 50});
    EXPECT_EQ(clicks, 1) << "a group that does not block lets touches through";
    blocker.SetActive(false);
    Tap({50, 50});
    EXPECT_EQ(clicks, 2);
}

TEST_F(Events, DragsReachTheObjectUnderThePress) {
    struct DragProbe : Component {
        Vector2 total;
        void OnDrag(const PointerEventData& e) override { total = total + e.delta; }
    };
    auto& probe = Box("Coin", {0, 0, 50, 50}).AddComponent<DragProbe>();
    Input::Post({PointerAction::Down, {10, 10}});
    Input::Post({PointerAction::Move, {30, 15}});
    Input::Post({PointerAction::Move, {90, 40}});
    Input::Post({PointerAction::Up, {90, 40}});
    engine.Frame(1.0f / 60);
    // The moves add (20, 5) and (60, 25). The second ends outside the 50 by 50 box and still
    // counts, because the drag belongs to the pressed object.
    EXPECT_EQ(probe.total, (Vector2{80, 30}));
}

}  // namespace
}  // namespace engine
