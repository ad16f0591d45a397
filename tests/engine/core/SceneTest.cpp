/*
 * Loads scenes and templates from small YAML layouts and checks the objects, references, callbacks
 * and errors that come out. The fixture writes the layouts into a temporary folder and makes it
 * the resource root. Tests then load through the engine, either at once with LoadSceneNow or at
 * the end of a frame with LoadScene, or hand text straight to LayoutLoader with a scene of their
 * own. The test components report their callbacks to the shared list behind Calls(), which is how
 * order and timing are checked. It is cleared before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/LayoutLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Task.h"
#include "tests/support/TempDir.h"

namespace shrine::test {
using namespace engine;
namespace {
namespace fs = std::filesystem;

// A component whose server-like call outlives its scene.
class Caller : public Component {
  public:
    Ref<GameObject> label;
    int finished = 0;
    bool sawLabel = true;
    std::string* objectName = nullptr;  // outlives the caller

    // The reply is taken by value, so the coroutine's own frame holds it while suspended; a
    // reference could dangle once the starting code had returned.
    Task<void> Call(Task<int> reply) {
        // The call stops here until the reply is set, and everything below runs afterwards,
        // possibly when the scene is already gone.
        int value = co_await reply;
        finished = value;
        sawLabel = static_cast<bool>(label);
        *objectName = gameObject().Name();  // the task keeps the object, not only the component
    }
};

class Scenes : public ::testing::Test {
  protected:
    void SetUp() override {
        // The layouts name types such as Test.Recorder, so these must be registered before
        // anything is loaded.
        RegisterTestComponents();
        // The list outlives a single test; entries left by an earlier one would spoil the checks
        // on its first entry or its whole contents.
        Calls().clear();
        // The folders come first because Write only opens files and does not create directories.
        fs::create_directories(root_.Path() / "Scenes");
        fs::create_directories(root_.Path() / "Prefabs");
        // Label refers to Keeper, which comes later in the file, and Keeper refers back to Label.
        // Neither order of creation would do for both, so references can be bound only once the
        // objects exist.
        Write("Scenes/A.yaml", R"(
objects:
  - name: Canvas
    rect: {anchorMin: [0, 0], anchorMax: [1, 1], size: [0, 0]}
    children:
      - name: Label
        components:
          - type: Test.Recorder
            label: a
            count: 3
            speed: 0.25
            flag: true
            tint: "#FF000080"
            target: Canvas/Keeper
            numbers: [1, 2, 3]
            mood: Busy
      - name: Keeper
        components:
          - type: Test.Other
            recorder: Canvas/Label
)");
        Write("Scenes/B.yaml", "objects:\n  - name: OnlyInB\n");
        // The reference inside the template starts from the template's own root name, Item. Tests
        // use it to see that each copy binds to its own Icon, even when the copy is given another
        // name.
        Write("Prefabs/Item.yaml", R"(
object:
  name: Item
  position: [5, 0]
  children:
    - name: Icon
      components:
        - type: Test.Recorder
          label: icon
        - type: Test.Other
          recorder: Item/Icon
)");
        // Kept for TearDown, as the roots are shared beyond this fixture.
        saved_ = Resources::Roots();
        Resources::SetRoots({root_.Path()});
    }
    // Runs before the members are destroyed, so the roots stop naming the temporary folder before
    // it is deleted.
    void TearDown() override { Resources::SetRoots(saved_); }
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root_.Path() / path) << text;
    }

    shrine::test::TempDir root_;
    std::vector<fs::path> saved_;
    // Declared last, so it is destroyed first, while the layout folder still exists.
    Engine engine;
};

TEST_F(Scenes, LayoutSetsFieldsAndResolvesReferences) {
    engine.LoadSceneNow("A");
    GameObject* label = engine.Find("Canvas/Label");
    ASSERT_NE(label, nullptr);
    auto* recorder = label->GetComponent<Recorder>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->label, "a");
    EXPECT_EQ(recorder->count, 3);
    EXPECT_FLOAT_EQ(recorder->speed, 0.25f);
    EXPECT_TRUE(recorder->flag);
    // The last two digits of the colour are its alpha: hex 80 is 128, and 128 / 255 is about
    // 0.502, hence the tolerance.
    EXPECT_NEAR(recorder->tint.a, 0.5f, 0.01f);
    EXPECT_EQ(recorder->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(recorder->mood, Mood::Busy);
    // A bare name finds an object below a root too; Keeper is a child of Canvas.
    EXPECT_EQ(recorder->target.Get(), engine.Find("Keeper"));
    EXPECT_EQ(engine.Find("Keeper")->GetComponent<Other>()->recorder.Get(), recorder);
    EXPECT_EQ(Calls().front(), "a.Awake") << "Awake runs once fields are set";
}

TEST_F(Scenes, AStandaloneSceneFreesItsObjectsWithItself) {
    std::weak_ptr<GameObject> label;
    {
        Scene standalone("standalone");
        LayoutLoader::LoadScene("A", standalone);
        // Only a weak pointer is kept, so the test itself does not hold the object alive. The
        // check before the brace shows that the scene did.
        label = std::static_pointer_cast<GameObject>(
            standalone.Roots().front()->FindChild("Label")->SharedFromThis());
        ASSERT_FALSE(label.expired());
    }
    EXPECT_TRUE(label.expired()) << "objects and their components hold each other";
    engine.Frame(0.01f);  // nothing of it is left in the frame loop
    EXPECT_EQ(Calls().back(), "a.OnDestroy");
}

TEST_F(Scenes, LoadReplacesTheSceneButKeepsPersistentObjects) {
    engine.LoadSceneNow("A");
    // Created in scene A and then marked to stay, so it has to survive the unload that removes
    // Label.
    GameObject& kept = CreateObject("Kept");
    DontDestroyOnLoad(kept);
    // A Ref turns false once its object is destroyed, so it can be tested after the unload where a
    // plain pointer could not.
    Ref<GameObject> label(engine.Find("Label"));
    engine.LoadScene("B");
    EXPECT_TRUE(label) << "the load happens at the end of the frame";
    engine.Frame(0.01f);
    EXPECT_FALSE(label);
    EXPECT_EQ(engine.ActiveScene().Name(), "B");
    EXPECT_NE(engine.Find("OnlyInB"), nullptr);
    EXPECT_EQ(engine.Find("Kept"), &kept);
    EXPECT_EQ(Calls().back(), "a.OnDestroy");
}

TEST_F(Scenes, UnknownSceneIsLoggedAndIgnored) {
    LogCapture log;
    // Gives the failed load a scene to leave in place; its name is checked after the frame in
    // which the change would have happened.
    engine.LoadSceneNow("A");
    engine.LoadScene("Nowhere");
    engine.Frame(0.01f);
    EXPECT_EQ(engine.ActiveScene().Name(), "A");
    EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST_F(Scenes, LayoutErrorsNameTheFileObjectAndField) {
    // The expected text is only a part of the message, so a case can pin down as much of it as
    // matters, with or without the file and line.
    struct Case {
        std::string yaml, expected;
    };
    std::vector<Case> cases = {
        {"objects:\n  - name: X\n    components:\n      - type: Nope\n", "component 'Nope'"},
        {"objects:\n  - name: X\n    components:\n      - type: Test.Recorder\n        speeed: 1\n",
         "object 'X': component 'Test.Recorder': field 'speeed': unknown field"},
        {"objects:\n  - name: X\n    components:\n      - type: Test.Recorder\n        count: "
         "many\n",
         "field 'count': expected a number"},
        {"objects:\n  - name: X\n    components:\n      - type: Test.Recorder\n        target: "
         "Y/Z\n",
         "field 'target': no object at path 'Y/Z'"},
        {"objects:\n  - name: X\n    colour: red\n", "unknown object key 'colour'"},
        {"objects:\n  - name: X\n    components:\n      - type: Test.Other\n        recorder: X\n",
         "object 'X' has no Test.Recorder"},
        {"objects: [\n", "bad.yaml:"},
        {"objects:\n  - name: X\n    components:\n      - type: Test.Recorder\n        label: a\n"
         "        count: 2147483648\n",
         "bad.yaml:6: object 'X': component 'Test.Recorder': field 'count': expected a number, "
         "got '2147483648'"},
        {"objects:\n  - name: [X]\n", "bad.yaml:2: expected a text, got a list"},
        {"objects:\n  - name: X\n    components:\n      - type: {name: Test.Recorder}\n",
         "expected a text, got a map"},
        {"objects:\n  - name: X\n    components:\n      - type: Test.Other\n        "
         "recorder: [X]\n",
         "field 'recorder': expected a text, got a list"},
        {"objects:\n  - name: X\n    name: Y\n", "bad.yaml:3: duplicate key 'name'"},
        // Enums go by name only: a number, even one in range, says nothing a reader can check.
        {"objects:\n  - name: X\n    components:\n      - type: Test.Recorder\n        mood: "
         "Sleepy\n",
         "bad.yaml:5: object 'X': component 'Test.Recorder': field 'mood': expected one of Calm, "
         "Busy, got 'Sleepy'"},
        {"objects:\n  - name: X\n    components:\n      - type: Test.Recorder\n        mood: 1\n",
         "field 'mood': expected one of Calm, Busy, got '1'"},
        {"objects:\n  - name: X\n    components:\n      - type: Test.Recorder\n        mood: "
         "busy\n",
         "field 'mood': expected one of Calm, Busy, got 'busy'"},
        {"objects:\n  - name: X\n    components:\n      - type: Test.Recorder\n        mood: "
         "[Busy]\n",
         "field 'mood': expected one of Calm, Busy, got a list"},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so objects made before an error do not reach the next one.
        Scene scene("bad");
        try {
            LayoutLoader::LoadSceneText(c.yaml, "bad.yaml", scene);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "loaded: " << c.yaml;
        } catch (const LayoutError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << e.what() << "\nexpected: " << c.expected;
            // Checked for each case, since many of the expected texts do not include the file
            // name.
            EXPECT_NE(std::string(e.what()).find("bad.yaml"), std::string::npos);
        }
    }
}

TEST_F(Scenes, EmptyAndQuotedTextValues) {
    Scene& scene = engine.ActiveScene();
    // In YAML a bare ~ means null while a quoted one is text. In the same way the quoted 'yes'
    // stays a string for label, and the bare yes is read as true for flag. The quoted name keeps
    // 123 a text.
    LayoutLoader::LoadSceneText(R"(
objects:
  - name: Empty
    components: [{type: Test.Recorder, label: }]
  - name: Tilde
    components: [{type: Test.Recorder, label: "~"}]
  - name: "123"
    components: [{type: Test.Recorder, label: 'yes', flag: yes}]
)",
                                "text.yaml", scene);
    // Fatal, because the lines below index the roots.
    ASSERT_EQ(scene.Roots().size(), 3u);
    EXPECT_EQ(scene.Roots()[0]->GetComponent<Recorder>()->label, "") << "an empty value is no text";
    EXPECT_EQ(scene.Roots()[1]->GetComponent<Recorder>()->label, "~");
    EXPECT_EQ(scene.Roots()[2]->Name(), "123");
    EXPECT_EQ(scene.Roots()[2]->GetComponent<Recorder>()->label, "yes");
    EXPECT_TRUE(scene.Roots()[2]->GetComponent<Recorder>()->flag);
}

TEST_F(Scenes, TemplatesInstantiateUnderAParentKeepingLocalOrWorldPlacement) {
    GameObject& list = CreateObject("List");
    // Away from the origin, so that the two ways of placing a copy give different results.
    list.SetLocalPosition({100, 0});
    auto prefab = LayoutLoader::LoadPrefab("Prefabs/Item");
    // With false the template's position counts from the parent: 100 + 5 = 105.
    GameObject& local = LayoutLoader::Instantiate(*prefab, &list, false);
    EXPECT_EQ(local.Parent(), &list);
    EXPECT_FLOAT_EQ(local.Position().x, 105);
    // With true the world position stays at 5, which under a parent at 100 means a local x of -95.
    GameObject& world = LayoutLoader::Instantiate(*prefab, &list, true);
    EXPECT_FLOAT_EQ(world.Position().x, 5);
    // References inside a template bind within each copy.
    GameObject* icon = local.FindChild("Icon");
    EXPECT_EQ(icon->GetComponent<Other>()->recorder.Get(), icon->GetComponent<Recorder>());
    // The second copy must not point into the first, though both come from one loaded template.
    EXPECT_NE(world.FindChild("Icon")->GetComponent<Other>()->recorder.Get(),
              icon->GetComponent<Recorder>());
}

TEST_F(Scenes, ATemplateFilledInBeforeItIsCopiedWakesWithWhatWasWritten) {
    GameObject& list = CreateObject("List");
    auto prefab = LayoutLoader::LoadPrefab("Prefabs/Item");
    // The callback gets the copy before it wakes, so Awake already sees the label written here.
    GameObject& copy = LayoutLoader::InstantiateWith(*prefab, &list, [](GameObject& item) {
        item.FindChild("Icon")->GetComponent<Recorder>()->label = "filled";
    });
    EXPECT_EQ(copy.Parent(), &list);
    // The list is compared whole: loading the template wakes nothing itself, and the copy gets
    // Awake before OnEnable.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"filled.Awake", "filled.OnEnable"}));
}

TEST_F(Scenes, ATemplateFieldLoadsItsTemplateWithTheLayout) {
    Scene& scene = engine.ActiveScene();
    LayoutLoader::LoadSceneText(
        "objects:\n  - name: S\n    components: [{type: Test.Spawner, item: Prefabs/Item}]\n",
        "spawner.yaml", scene);
    auto* spawner = scene.Roots()[0]->GetComponent<Spawner>();
    // The template is already there once the layout is loaded, before anyone asks for a copy.
    ASSERT_TRUE(spawner->item);
    EXPECT_EQ(LayoutLoader::Instantiate(*spawner->item).FindChild("Icon")->Name(), "Icon");
    try {
        Scene bad("bad");
        // A missing template fails while the layout loads, not later when something is spawned,
        // and the error names both the layout and the template.
        LayoutLoader::LoadSceneText(
            "objects:\n  - name: S\n    components: [{type: Test.Spawner, item: Prefabs/None}]\n",
            "bad.yaml", bad);
        ADD_FAILURE() << "a missing template loaded";
    } catch (const LayoutError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.yaml"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Prefabs/None"), std::string::npos) << e.what();
    }
}

TEST_F(Scenes, TemplatesPlacedInASceneTakeOverridesAndBindWithinEachCopy) {
    Scene& scene = engine.ActiveScene();
    // Two copies of one template under different names. The first takes no position and keeps the
    // template's 5, 0; the second overrides it with 7, 1. Pointer's target uses the name given
    // here, not the template's Item.
    LayoutLoader::LoadSceneText(R"(
objects:
  - prefab: Prefabs/Item
    name: Item1
  - prefab: Prefabs/Item
    name: Item2
    position: [7, 1]
  - name: Pointer
    components: [{type: Test.Recorder, label: p, target: Item2/Icon}]
)",
                                "placed.yaml", scene);
    ASSERT_EQ(scene.Roots().size(), 3u);
    GameObject& first = *scene.Roots()[0];
    GameObject& second = *scene.Roots()[1];
    EXPECT_EQ(first.Name(), "Item1");
    EXPECT_EQ(first.LocalPosition(), Vector3(5, 0, 0)) << "the template's own placement";
    EXPECT_EQ(second.LocalPosition(), Vector3(7, 1, 0));
    // The template's references bind inside its copy; the scene's use the new names.
    for (GameObject* copy : {&first, &second}) {
        GameObject* icon = copy->FindChild("Icon");
        ASSERT_NE(icon, nullptr);
        // The template's path says Item/Icon although the copies are called Item1 and Item2, so it
        // must be resolved within the copy and not by the new name.
        EXPECT_EQ(icon->GetComponent<Other>()->recorder.Get(), icon->GetComponent<Recorder>());
    }
    // Both copies have an Icon; the path through Item2 has to pick the second one's.
    EXPECT_EQ(scene.Roots()[2]->GetComponent<Recorder>()->target.Get(), second.FindChild("Icon"));

    try {
        Scene bad("bad");
        LayoutLoader::LoadSceneText("objects:\n  - prefab: Prefabs/Missing\n", "bad.yaml", bad);
        ADD_FAILURE() << "a missing template loaded";
    } catch (const LayoutError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.yaml"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Prefabs/Missing"), std::string::npos) << e.what();
    }
}

TEST_F(Scenes, ACallThatOutlivesItsSceneFinishesSafely) {
    engine.LoadSceneNow("A");
    GameObject* label = engine.Find("Label");
    auto& caller = label->AddComponent<Caller>();
    caller.label = Ref<GameObject>(label);
    // Lives in the test, so the coroutine can still write to it after the caller's scene is gone.
    std::string objectName;
    caller.objectName = &objectName;
    Ref<Caller> callerRef(&caller);
    TaskCompletionSource<int> reply;
    // The reply has not been set, so the call cannot get past its co_await yet.
    Task<void> call = caller.Call(reply.GetTask());

    engine.LoadScene("B");
    // The scene change asked for above is carried out in this frame, with the call still waiting.
    engine.Frame(0.01f);
    ASSERT_FALSE(callerRef) << "the caller's scene is gone";

    // The reply arrives after the unload; the coroutine still owns its component.
    reply.TrySetResult(7);
    // No frame runs between setting the reply and this check, so the rest of the coroutine must
    // run within TrySetResult.
    ASSERT_TRUE(call.IsCompleted());
    call.Result();
    // The name is written after the co_await, so finding it here shows that the resumed call could
    // still read its object.
    EXPECT_EQ(objectName, "Label");
    EXPECT_EQ(engine.ActiveScene().Name(), "B");
}

}  // namespace
}  // namespace shrine::test
