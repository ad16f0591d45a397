/*
 * Checks the path of pointer events from Input::Post through an engine frame to buttons,
 * components and the world's scripts. Posted events wait until the next frame, where the event
 * system looks for what lies under the pointer. A press that lands on the interface is kept from
 * Input's button state, while one that lands on nothing shows up there. Input is shared by the
 * whole process, so events or presses left over by one step are seen by the next.
 */
#include "engine/input/EventSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScreenOverlay.h"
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
                // Counting the lookups shows whether the event system handled a press, even though
                // no graphic is ever found.
                raycasts++;
                return std::vector<Graphic*>{};
            },
            [](Vector2 screen) { return screen; });
        // Clears pointer state that earlier tests may have left, which would otherwise change the
        // count.
        Input::Reset();
        Input::Post({PointerAction::Down, {10, 10}});
        engine.Frame(1.0f / 60);
    }
    EXPECT_EQ(raycasts, 1);
    // Ends the press still open from the first frame, so the Down that follows is a new press and
    // would cause a second lookup if a hook remained.
    Input::Post({PointerAction::Up, {10, 10}});
    Input::Post({PointerAction::Down, {10, 10}});
    engine.Frame(1.0f / 60);
    EXPECT_EQ(raycasts, 1) << "its hooks went with it";
}

TEST_F(Events, ABlockerOnTopSwallowsTouchesAndGroupsCanStopIt) {
    int clicks = 0;
    MakeButton("B", {0, 0, 100, 100}, &clicks);
    // Made after the button and covering it, so it lies on top and takes the touch although it has
    // no click handler.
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
    // The deltas are (20, 5) and (60, 25), which add up to (80, 30). The second move ends outside
    // the 50 by 50 box and still counts, because a drag stays with the object that was pressed.
    EXPECT_EQ(probe.total, (Vector2{80, 30}));
}

// What the world's Update sees of the pointer, frame by frame.
struct WorldProbe : Component {
    int downs = 0, helds = 0, ups = 0;
    void Update() override {
        // Each bool adds 0 or 1, so the fields count the frames in which the answer was true.
        downs += Input::GetMouseButtonDown(0);
        helds += Input::GetMouseButton(0);
        ups += Input::GetMouseButtonUp(0);
    }
};

TEST_F(Events, APressTheInterfaceTakesNeverReachesTheWorld) {
    int clicks = 0;
    MakeButton("B", {0, 0, 100, 100}, &clicks);
    Box("Veil", {200, 0, 100, 100});  // a blocker that is no button
    auto& world = CreateObject("World").AddComponent<WorldProbe>();
    engine.Frame(1.0f / 60);
    // One point is on the button and one on the veil. Each press is held over an extra frame, so a
    // leak of the down, held or up state would be counted.
    for (Vector2 taken : {Vector2{50, 50}, Vector2{250, 50}}) {
        Input::Post({PointerAction::Down, taken});
        engine.Frame(1.0f / 60);
        engine.Frame(1.0f / 60);
        Input::Post({PointerAction::Up, taken});
        engine.Frame(1.0f / 60);
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world.downs + world.helds + world.ups, 0);
    Tap({450, 500});  // nothing of the interface there
    EXPECT_EQ(world.downs, 1);
    EXPECT_EQ(world.helds, 1);
    EXPECT_EQ(world.ups, 1);
}

TEST_F(Events, AnyButtonButThePointerIsNeverPressedAndSaysSoOnce) {
    LogCapture log;
    Input::Post({PointerAction::Down, {450, 500}});
    engine.Frame(1.0f / 60);
    // A real press is under way here, so the false answers below cannot be put down to an idle
    // pointer.
    ASSERT_TRUE(Input::GetMouseButtonDown(0));
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(Input::GetMouseButtonDown(1));
        EXPECT_FALSE(Input::GetMouseButton(1));
        EXPECT_FALSE(Input::GetMouseButtonUp(-1));
    }
    // Nine calls leave three lines: repeats are recognised by function and button number together.
    EXPECT_EQ(log.Lines().size(), 3u) << "one line per wrong question, not per frame";
    EXPECT_TRUE(log.Contains("Input::GetMouseButtonDown(1): only button 0, the primary pointer"));
    EXPECT_TRUE(log.Contains("Input::GetMouseButtonUp(-1)"));
    for (const LogLine& line : log.Lines())
        EXPECT_EQ(line.level, LogLevel::Error) << line.text;
}

// A scene fade: its overlay covers everything, so a tap under it starts nothing, neither on
// a control nor in the world, and a press begun before it clicks nothing when let go.
TEST_F(Events, UnderAScreenOverlayNoPressReachesAnything) {
    int clicks = 0;
    MakeButton("B", {0, 0, 100, 100}, &clicks);
    auto& world = CreateObject("World").AddComponent<WorldProbe>();
    auto& overlay = CreateObject("Fade").AddComponent<ScreenOverlay>();
    overlay.visible = true;
    Tap({50, 50});
    Tap({450, 500});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(world.downs + world.helds + world.ups, 0);

    overlay.visible = false;
    // The press begins on the button while the overlay is hidden; the overlay appears before the
    // release, which must then not complete a click.
    Input::Post({PointerAction::Down, {50, 50}});
    engine.Frame(1.0f / 60);
    overlay.visible = true;
    Input::Post({PointerAction::Up, {50, 50}});
    engine.Frame(1.0f / 60);
    EXPECT_EQ(clicks, 0);

    overlay.visible = false;
    // The interrupted press must leave nothing behind: the button takes a fresh tap as usual.
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
