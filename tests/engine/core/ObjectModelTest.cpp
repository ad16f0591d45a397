/*
 * Drives objects and components through an Engine and checks when callbacks run, which objects the
 * queries see and how placements combine. Each test creates objects with free functions, then
 * advances time by calling Frame with a step in seconds. The recording component notes its
 * lifecycle callbacks in the shared list behind Calls and counts its updates in its own fields.
 * Destroy takes effect when a frame ends, so the tests hold a Ref across Frame to see the target
 * go.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace shrine::test {
using namespace engine;
namespace {

class ObjectModel : public ::testing::Test {
  protected:
    // Calls is shared between tests, so entries left by an earlier one would break the exact
    // comparisons below.
    void SetUp() override { Calls().clear(); }
    Engine engine;
};

TEST_F(ObjectModel, LifecycleRunsInOrderAndStartPrecedesTheFirstUpdate) {
    GameObject& object = CreateObject("A");
    auto& recorder = object.AddComponent<Recorder>();
    // Adding a component to an active object wakes and enables it at once, while Start waits for
    // the next frame.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    engine.Frame(1.0f / 60);
    // Updates are counted and not added to Calls, so Start is still the last entry although an
    // update has run by now.
    EXPECT_EQ(Calls().back(), "r.Start");
    EXPECT_EQ(recorder.updates, 1);
    object.SetActive(false);
    EXPECT_EQ(Calls().back(), "r.OnDisable");
    engine.Frame(1.0f / 60);
    // The count stays at 1 because an inactive object gets no update from the frame.
    EXPECT_EQ(recorder.updates, 1);
    object.SetActive(true);
    Ref<GameObject> ref(&object);
    Destroy(object);
    EXPECT_TRUE(ref) << "destroy waits for the end of the frame";
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Calls().back(), "r.OnDestroy");
}

TEST_F(ObjectModel, InactiveObjectsWakeWhenActivated) {
    GameObject& parent = CreateObject("Parent");
    parent.SetActive(false);
    GameObject& child = CreateObject("Child", &parent);
    child.AddComponent<Recorder>();
    // The child is active itself, but its inactive parent holds back Awake until the whole chain
    // is active.
    EXPECT_TRUE(Calls().empty());
    parent.SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(ObjectModel, FixedStepsFollowEngineTime) {
    auto& recorder = CreateObject("A").AddComponent<Recorder>();
    for (int i = 0; i < 60; ++i)
        engine.Frame(1.0f / 60);
    // 1 s of frames at 0.02 s per step, the first frame's step before Start excluded.
    EXPECT_NEAR(recorder.fixedUpdates, 50, 1);
}

TEST_F(ObjectModel, FindsByNameAndPathAndType) {
    GameObject& canvas = CreateObject("Canvas");
    GameObject& panel = CreateObject("Panel", &canvas);
    GameObject& button = CreateObject("Button", &panel);
    button.AddComponent<Recorder>();
    // A bare name matches at any depth, while the path below starts at a root. FindChild paths
    // start below the object they are called on, so they leave out Canvas.
    EXPECT_EQ(engine.Find("Button"), &button);
    EXPECT_EQ(engine.Find("Canvas/Panel/Button"), &button);
    EXPECT_EQ(canvas.FindChild("Panel/Button"), &button);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), button.GetComponent<Recorder>());
    // Button itself is not switched off; it drops out of the active searches because its parent is
    // inactive.
    panel.SetActive(false);
    EXPECT_EQ(engine.Find("Button"), nullptr) << "find sees active objects only";
    EXPECT_EQ(canvas.FindChild("Panel/Button"), &button) << "child paths see inactive ones";
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(ObjectModel, TagAndPathEndQueriesCoverBothLoadedScenes) {
    GameObject& canvas = CreateObject("Canvas");
    GameObject& panel = CreateObject("Panel", &canvas);
    GameObject& button = CreateObject("Button", &panel);
    GameObject& camera = CreateObject("Camera");
    GameObject& kept = CreateObject("Kept");
    GameObject& keptButton = CreateObject("Button", &kept);
    // This sets Kept and its child apart from the active scene, which is why keptButton comes last
    // in the results below.
    DontDestroyOnLoad(kept);
    for (GameObject* tagged : {&button, &camera, &keptButton})
        tagged->SetTag("MainCamera");
    EXPECT_EQ(engine.FindGameObjectsWithTag("MainCamera"),
              (std::vector<GameObject*>{&button, &camera, &keptButton}))
        << "the active scene first, parents before children";
    // The path needs to match just the end of the full path Canvas/Panel/Button, but name by name
    // from the last one back.
    EXPECT_EQ(engine.FindByPathEnd("Panel/Button", true), &button);
    EXPECT_EQ(engine.FindByPathEnd("Canvas/Panel/Button", true), &button);
    EXPECT_EQ(engine.FindByPathEnd("anel/Button", true), nullptr) << "whole names only";
    EXPECT_EQ(engine.FindByPathEnd("Kept/Button", true), &keptButton);
    EXPECT_EQ(engine.Find("Kept/Button"), &keptButton);

    panel.SetActive(false);
    EXPECT_EQ(engine.FindGameObjectsWithTag("MainCamera"),
              (std::vector<GameObject*>{&camera, &keptButton}));
    // With Panel inactive the scene's own Button is skipped and the kept one is the first match.
    // Passing false lifts that filter, and the active scene wins again.
    EXPECT_EQ(engine.FindByPathEnd("Button", true), &keptButton);
    EXPECT_EQ(engine.FindByPathEnd("Button", false), &button) << "inactive ones on request";
    // DestroyNow acts without waiting for a frame, so the next search must already miss the
    // button.
    engine.DestroyNow(button);
    EXPECT_EQ(engine.FindByPathEnd("Panel/Button", false), nullptr);
}

TEST_F(ObjectModel, ReferencesToDestroyedTargetsReadAsAbsent) {
    GameObject& object = CreateObject("A");
    Ref<GameObject> ref(&object);
    Ref<Recorder> component(&object.AddComponent<Recorder>());
    ASSERT_TRUE(ref);
    ASSERT_TRUE(component);
    Destroy(object);
    engine.Frame(0.01f);
    EXPECT_FALSE(ref);
    // The component goes with its object, so a Ref to either one reads as absent.
    EXPECT_FALSE(component);
    EXPECT_TRUE(ref == nullptr);
    // Using an absent Ref throws instead of reaching into a destroyed object.
    EXPECT_THROW(ref->Name(), MissingReferenceError);
}

TEST_F(ObjectModel, DelayedDestroyWaitsForEngineTime) {
    Ref<GameObject> object(&CreateObject("A"));
    Destroy(*object, 0.5f);
    // Four frames bring 0.4 s, short of the 0.5 s delay; the fifth reaches it.
    for (int i = 0; i < 4; ++i)
        engine.Frame(0.1f);
    EXPECT_TRUE(object);
    engine.Frame(0.1f);
    EXPECT_FALSE(object);
}

TEST_F(ObjectModel, WorldPlacementComposesParents) {
    GameObject& parent = CreateObject("P");
    parent.SetLocalPosition({10, 0});
    parent.SetLocalRotation(90);
    parent.SetLocalScale({2, 2, 1});
    GameObject& child = CreateObject("C", &parent);
    child.SetLocalPosition({1, 0});
    // The parent's scale, rotation and position apply in that order: (1, 0) doubles to (2, 0),
    // turns by 90 degrees to (0, 2) and moves by (10, 0) to (10, 2).
    EXPECT_NEAR(child.Position().x, 10, 1e-4);
    EXPECT_NEAR(child.Position().y, 2, 1e-4);
    child.SetPosition({0, 0});
    EXPECT_NEAR(child.Position().x, 0, 1e-4);
    EXPECT_NEAR(child.Position().y, 0, 1e-4);
    // Re-parenting keeps the world placement when asked to.
    GameObject& other = CreateObject("O");
    other.SetLocalPosition({100, 100});
    child.SetParent(&other, true);
    EXPECT_NEAR(child.Position().x, 0, 1e-4);
    child.SetParent(&parent, false);
    // Keeping the world origin under an object at (100, 100) made the local position (-100, -100).
    // Passing false carries that local value over unchanged, so the world position moves instead.
    EXPECT_NEAR(child.LocalPosition().x, -100, 1e-3);
}

TEST_F(ObjectModel, LayoutRectanglesFollowAnchors) {
    GameObject& canvas = CreateObject("Canvas");
    canvas.EditLayout() = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}};
    GameObject& bar = CreateObject("Bar", &canvas);
    // The bar hangs from the top edge of a 540 by 960 canvas. Its width is 540 - 40 = 500, centred
    // on x = 270, so it starts at 20. Its top is 960 - 10 = 950, and with a height of 100 the
    // rectangle starts at y = 850.
    bar.EditLayout() = {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 100}};
    EXPECT_EQ(bar.WorldRect(), (Rect{20, 850, 500, 100}));
    bar.SetPosition({270, 800});
    // SetPosition places the pivot, here the top centre. The anchor point is (270, 960), so the
    // offset is 800 - 960 = -160.
    EXPECT_EQ(bar.Layout().anchoredPosition, (Vector2{0, -160}));
}

TEST_F(ObjectModel, ExceptionsInCallbacksAreLoggedWithTheObject) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("bad update"); }
    };
    LogCapture log;
    CreateObject("Boom").AddComponent<Thrower>();
    // The exception must not leave Frame, or the test would end here; it goes to the log with the
    // object's name.
    engine.Frame(0.01f);
    EXPECT_TRUE(log.Contains("bad update")) << log.Joined();
    EXPECT_TRUE(log.Contains("'Boom'"));
}

}  // namespace
}  // namespace shrine::test
