/*
 * Drives the fade service, the fade panel, the scene-move button and the safe area through an
 * engine that advances in fixed steps of 1/60 s. The fixture writes two scene files before each
 * test. Most tests load Start, step frames by hand and then read the managers' public fields, so
 * the expected values are frame counts and opacities rather than wall-clock times. Managers are
 * reached through their Instance() calls, which give null until a scene containing them is loaded.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/TimerManager.h"
#include "shell/FadeManager.h"
#include "shell/FadePanelManager.h"
#include "shell/SafeArea.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Two small scenes like the game's: a start-up scene with the fade service and a fade
// panel, and a target scene with its own (duplicate) fade service.
class SceneFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        fixture.Write("Scenes/Start.yaml", R"(
objects:
  - name: Fade
    components: [{type: FadeManager}]
  - name: Canvas
    components: [{type: UI.Canvas}]
    children:
      - name: VersionText
        components: [{type: UI.Text}]
      - name: FadePanel
        rect: {anchorMin: [0, 0], anchorMax: [1, 1], size: [0, 0]}
        components: [{type: UI.Image, color: [0, 0, 0, 0]}]
      - name: Move
        components:
          - {type: UI.Button}
          - {type: Lib.SceneMove, _SceneName: Target}
  - name: Boot
    components:
      - {type: Base.Init, VersionText: Canvas/VersionText}
      - {type: Base.InitScene}
      - {type: Base.FadePanelManager}
)");
        fixture.Write("Scenes/Target.yaml", R"(
objects:
  - name: Fade
    components: [{type: FadeManager}]
  - name: Marker
)");
    }
    // Both the object and its image are dereferenced unchecked, so a scene with a FadePanel must
    // be loaded first.
    engine::Image& FadePanel() { return *engine.Find("FadePanel")->GetComponent<engine::Image>(); }

    // Declared before the engine, so it is built first and destroyed last.
    ShellFixture fixture;
    engine::Engine engine;
};

TEST_F(SceneFlow, StartUpSetsTheFrameRateAndTheVersionLabel) {
    // Capturing starts before the load, or the version line logged during start-up would be
    // missed.
    engine::LogCapture log;
    engine.LoadSceneNow("Start");
    EXPECT_EQ(engine.TargetFrameRate(), 60);
    EXPECT_EQ(engine.Find("VersionText")->GetComponent<engine::Text>()->text, "version1.0.0");
    EXPECT_TRUE(log.Contains("1.0.0"));
}

TEST_F(SceneFlow, FadePanelFadesOutInTwentyFrames) {
    engine.LoadSceneNow("Start");
    auto* panel = Base::FadePanelManager::Instance();
    engine.Frame(kFrame);  // Start: copies the colour; InitScene requests the fade-out
    // The frame above already took the first step. At 0.05 a step, the opacity needs 20 steps to
    // go from 0 to 1.
    int frames = 1;
    // The limit of 100 turns a fade that never ends into a failed count instead of a hanging test.
    while (panel->isFadeOut && frames < 100) {
        engine.Frame(kFrame);
        frames++;
    }
    EXPECT_EQ(frames, 20);
    EXPECT_NEAR(FadePanel().color.a, 1.0f, 1e-4);
}

TEST_F(SceneFlow, AnOpaquePanelEndsItsFadeOutAfterOneStepAboveOne) {
    engine.LoadSceneNow("Start");
    // Set before the first frame, because the panel copies its colour then. One step makes 1 +
    // 0.05 = 1.05, which is already past the end, so the flag clears in the same frame.
    FadePanel().color = {0, 0, 0, 1};
    engine.Frame(kFrame);
    EXPECT_FALSE(Base::FadePanelManager::Instance()->isFadeOut);
    EXPECT_NEAR(FadePanel().color.a, 1.05f, 1e-4) << "opacity is not clamped";
}

TEST_F(SceneFlow, FadeInDisablesThePanelAndStepsOutOnce) {
    engine.LoadSceneNow("Start");
    engine.Frame(kFrame);
    auto* panel = Base::FadePanelManager::Instance();
    // The first frame left a fade-out running, so it is stopped before a fade-in is set up by
    // hand. Both steps then fall into one frame: 0.005 - 0.01 = -0.005 ends the fade-in, and the
    // fade-out step of 0.05 brings it to 0.045.
    panel->isFadeOut = false;
    panel->alfa = 0.005f;
    panel->isFadeIn = true;
    engine.Frame(kFrame);
    EXPECT_FALSE(panel->isFadeIn);
    EXPECT_TRUE(FadePanel().Enabled()) << "the fade-out step re-enables it";
    EXPECT_NEAR(panel->alfa, 0.045f, 1e-4);
}

TEST_F(SceneFlow, TransitionFadesToBlackLoadsWhileBlackAndFadesBack) {
    engine.LoadSceneNow("Start");
    FadeManager* fade = FadeManager::Instance();
    ASSERT_NE(fade, nullptr);
    // The raw pointer cannot tell whether its object still exists after the scene change; the Ref
    // is tested for that below.
    engine::Ref<FadeManager> service(fade);
    fade->LoadScene("Target", 0.3f);
    float elapsed = 0;
    float alphaAtLoad = -1, loadedAt = -1;
    while (fade->isFading && elapsed < 2) {
        engine.Frame(kFrame);
        elapsed += kFrame;
        // Samples only the first frame in which Target is active, to show that the swap happened
        // under a nearly black overlay.
        if (loadedAt < 0 && engine.ActiveScene().Name() == "Target") {
            loadedAt = elapsed;
            alphaAtLoad = fade->fadeAlpha;
        }
    }
    // The 0.3 passed to LoadScene is the length of each half: the load comes at about 0.3 s and
    // the end at about 0.6 s, give or take a few frames.
    EXPECT_NEAR(loadedAt, 0.3f, 2 * kFrame);
    EXPECT_GT(alphaAtLoad, 0.9f);
    EXPECT_NEAR(elapsed, 0.6f, 3 * kFrame);
    EXPECT_FALSE(fade->isFading);
    // The target scene's own fade service was a duplicate and removed its whole object.
    engine.Frame(kFrame);
    EXPECT_TRUE(service);
    // Looks in the active scene only, because the surviving service's object is also named Fade.
    EXPECT_EQ(engine::Engine::Current().ActiveScene().Find("Fade"), nullptr);
    EXPECT_NE(engine.Find("Marker"), nullptr);
}

TEST_F(SceneFlow, SceneButtonClearsTheAdFlagAndFades) {
    engine.LoadSceneNow("Start");
    engine.Frame(kFrame);
    // Raised first, so that the click has something to clear.
    TimerManager::ad_flg = true;
    engine.Find("Move")->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(TimerManager::ad_flg);
    EXPECT_TRUE(FadeManager::Instance()->isFading);
    for (int i = 0; i < 40; ++i)
        engine.Frame(kFrame);
    EXPECT_EQ(engine.ActiveScene().Name(), "Target");
}

// Two moves asked for close together: the first is the player's choice and stays; the
// second is dropped instead of loading its scene after the first.
TEST_F(SceneFlow, AMoveAskedForDuringAnotherIsDropped) {
    fixture.Write("Scenes/Other.yaml", "objects:\n  - name: OtherMarker\n");
    engine.LoadSceneNow("Start");
    engine.Frame(kFrame);
    engine::LogCapture log;
    FadeManager* fade = FadeManager::Instance();
    fade->LoadScene("Target", 0.3f);
    // Nine frames are 0.15 s, half of the fade to black, so the second request arrives before
    // Target has loaded.
    for (int i = 0; i < 9; ++i)
        engine.Frame(kFrame);
    fade->LoadScene("Other", 0.3f);
    // 90 frames are 1.5 s. The first move needs 0.45 s more and a second would take 0.6 s, so a
    // move that was queued instead of dropped would show up here.
    for (int i = 0; i < 90; ++i)
        engine.Frame(kFrame);
    EXPECT_EQ(engine.ActiveScene().Name(), "Target");
    EXPECT_FALSE(fade->isFading);
    EXPECT_TRUE(log.Contains("scene move to Other dropped"));
    fade->LoadScene("Other", 0.3f);
    for (int i = 0; i < 60; ++i)
        engine.Frame(kFrame);
    EXPECT_EQ(engine.ActiveScene().Name(), "Other") << "once the first is over, moves work";
}

TEST_F(SceneFlow, AbsentManagersAreLoggedWithTheirName) {
    engine::LogCapture log;
    // No scene has been loaded, so neither manager exists. The expected texts have no space
    // between the name and "is nothing".
    EXPECT_EQ(Base::FadePanelManager::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("Base.FadePanelManageris nothing"));
    EXPECT_EQ(FadeManager::Instance(), nullptr);
    // An ASSERT, since back() on an empty list is undefined.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines().back().text, "FadeManageris nothing");
}

TEST_F(SceneFlow, SafeAreaSetsAnchorsFromTheScreen) {
    // The safe area starts at 100 and is 1800 high on a screen of 2000, so the anchors are 100 /
    // 2000 = 0.05 and 1900 / 2000 = 0.95.
    engine::Screen::Set(1000, 2000, {0, 100, 1000, 1800});
    engine::GameObject& panel = engine::CreateObject("Panel");
    // A non-zero position shows that SafeArea changes the anchors and leaves this alone.
    panel.EditLayout().anchoredPosition = {3, 4};
    panel.AddComponent<SafeArea>();
    engine.Frame(kFrame);
    EXPECT_EQ(panel.Layout().anchorMin, (engine::Vector2{0, 0.05f}));
    EXPECT_EQ(panel.Layout().anchorMax, (engine::Vector2{1, 0.95f}));
    EXPECT_EQ(panel.Layout().anchoredPosition, (engine::Vector2{3, 4}));
    // The screen is static state that outlasts this test, so it is set to a full 540x960 for
    // whatever runs next.
    engine::Screen::Set(540, 960, {0, 0, 540, 960});
}

}  // namespace
