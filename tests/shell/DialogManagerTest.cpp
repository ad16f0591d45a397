/*
 * Loads a dialog canvas from generated layout text and checks how the dialog hub shows, fades and
 * hides its panels. Texts change during the call, but a panel's active state and alpha follow over
 * later frames, so the tests run the engine before checking them. The panels share one blocker,
 * DialogTouchBan, which stays until the last of them closes; as RankingPanel starts active in this
 * layout, tests that expect the blocker to go hide it first. The tests with a second canvas check
 * that the first hub remains the instance.
 */
#include "shell/DialogManager.h"

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/core/LayoutLoader.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "shell/store/PrefKeys.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A dialog canvas with every panel the hub names.
std::string DialogCanvas(const std::string& root) {
    // Children and field references are gathered apart, because the fields belong in the hub's
    // component block, ahead of the children.
    std::string panels;
    std::string fields;
    for (const char* name :
         {"DialogTouchBan", "ErrorLog", "InfoMenu", "InfoDialog", "AdDialog", "NewsDialog",
          "TermPanel", "ReturnLoginPanel", "StartPanel", "OmikujiPanel", "RetryiPanel",
          "TermsPanel", "PointPanel", "RankingPanel", "StatusPanel"}) {
        // The same string names the object, the hub's field and the end of its path, so the
        // spelling has to stay as it is, RetryiPanel included.
        panels += std::string("      - name: ") + name +
                  "\n        components: [{type: UI.CanvasGroup}]\n";
        fields += std::string("        ") + name + ": " + root + "/" + name + "\n";
    }
    std::string texts;
    for (const char* name :
         {"ErrorLogText", "ReturnText", "KekkaText", "GradeText", "InfoDialogText", "CoinText",
          "TicketText", "lotteryPointText", "LevelText", "StatusCoinText", "ProgressText"}) {
        texts += std::string("      - name: ") + name + "\n        components: [{type: UI.Text}]\n";
        fields += std::string("        ") + name + ": " + root + "/" + name + "\n";
    }
    // The nesting rests on the spaces: eight before a field, six before a child. The paths start
    // with root, so a second canvas binds to its own panels. The text ends on a full line, which
    // lets a caller append another root object indented by two.
    return "objects:\n  - name: " + root +
           "\n    components:\n      - type: Manager.DialogManager\n" + fields + "    children:\n" +
           panels + texts + "      - name: NewsContentObj\n";
}

class DialogHub : public ::testing::Test {
  protected:
    DialogHub() {
        engine::LayoutLoader::LoadSceneText(DialogCanvas("DialogCanvas"), "dialogs.yaml",
                                            engine.ActiveScene());
        // The hub registers itself while the layout loads, so no frame is needed first.
        hub = Manager::DialogManager::Instance();
    }
    // Finds inactive children too, which the checks on hidden panels need. The name must exist
    // under DialogCanvas, as the result is dereferenced unchecked.
    engine::GameObject& Panel(const char* name) {
        return *engine.Find("DialogCanvas")->FindChild(name);
    }
    // For panels only: the text objects have no CanvasGroup.
    float Alpha(const char* name) { return Panel(name).GetComponent<engine::CanvasGroup>()->alpha; }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i)
            engine.Frame(kFrame);
    }

    ShellFixture fixture;
    engine::Engine engine;
    // Not owned: the component lives in the engine's scene.
    Manager::DialogManager* hub = nullptr;
};

TEST_F(DialogHub, CreationHidesPanelsAndRecordsTheStartTime) {
    ASSERT_NE(hub, nullptr);
    EXPECT_FALSE(Panel("ErrorLog").ActiveSelf());
    EXPECT_FALSE(Panel("DialogTouchBan").ActiveSelf());
    EXPECT_TRUE(Panel("RankingPanel").ActiveSelf()) << "the ranking panel keeps its layout state";
    EXPECT_GT(engine::Prefs::GetInt("StartUnixTime"), 1700000000);
    // The start time has already been saved, not just set.
    EXPECT_FALSE(engine::Store::Current().HasUnsavedChanges());
}

TEST_F(DialogHub, OpeningShowsThePanelAfterOneStepThenFadesItIn) {
    engine::LogCapture log;
    hub->SwitchAdDialog();
    EXPECT_FALSE(Panel("AdDialog").ActiveSelf());
    engine.Frame(kFrame);
    EXPECT_TRUE(Panel("AdDialog").ActiveSelf());
    // Active but still transparent: the fade starts from 0.
    EXPECT_FLOAT_EQ(Alpha("AdDialog"), 0.0f);
    EXPECT_TRUE(Panel("DialogTouchBan").ActiveSelf());
    EXPECT_TRUE(log.Contains("DiaLogTauchBan起動"));
    Run(0.3f);
    EXPECT_NEAR(Alpha("AdDialog"), 1.0f, 1e-3);
    EXPECT_NEAR(Alpha("DialogTouchBan"), 1.0f, 1e-3);
}

TEST_F(DialogHub, ShowingTheErrorDialogAgainClosesItAndReplacesTheText) {
    Panel("RankingPanel").SetActive(false);  // shown by this layout, hidden in the game's
    engine::LogCapture log;
    hub->ShowErrorDiaLog("一つ目", false);
    Run(0.5f);
    ASSERT_TRUE(Panel("ErrorLog").ActiveSelf());
    // The call toggles: with the dialog open it closes it, yet the new text and flag are set at
    // once, before a frame runs.
    hub->ShowErrorDiaLog("二つ目", true);
    EXPECT_EQ(hub->ErrorLogText->text, "二つ目");
    EXPECT_TRUE(hub->MoveFlg);
    Run(0.5f);
    EXPECT_FALSE(Panel("ErrorLog").ActiveSelf());
    EXPECT_FALSE(Panel("DialogTouchBan").ActiveSelf());
    EXPECT_TRUE(log.Contains("DiaLogTauchBan閉じる"));
    hub->ShowErrorDiaLog("三つ目", false);
    Run(0.5f);
    EXPECT_TRUE(Panel("ErrorLog").ActiveSelf());
}

TEST_F(DialogHub, TheBlockerStaysWhileAnotherPanelIsStillShown) {
    Panel("RankingPanel").SetActive(false);
    hub->SwitchTermPanel();
    Run(0.5f);
    // The error opens over the term panel. Closing it alone must leave the blocker, which goes
    // when the second SwitchTermPanel closes the last panel.
    hub->ShowErrorDiaLog("名前が違います", false);
    Run(0.5f);
    hub->CloseErrorDiaLog();
    Run(0.5f);
    EXPECT_FALSE(Panel("ErrorLog").ActiveSelf());
    EXPECT_TRUE(Panel("DialogTouchBan").ActiveSelf());
    hub->SwitchTermPanel();
    Run(0.5f);
    EXPECT_FALSE(Panel("DialogTouchBan").ActiveSelf());
}

TEST_F(DialogHub, ClosingAHiddenPanelChangesNothing) {
    // Shows the blocker directly, without opening a panel; closing a panel that is already hidden
    // must not start fading it out.
    hub->OnDialogTouchBan();
    hub->ClosePointPanel();
    Run(0.5f);
    EXPECT_TRUE(Panel("DialogTouchBan").ActiveSelf());
    EXPECT_FLOAT_EQ(Alpha("DialogTouchBan"), 1.0f);
}

TEST_F(DialogHub, TwoTogglesInOneFrameBothOpen) {
    // A panel becomes active a frame after the call, so the second toggle still finds it hidden
    // and asks to open it as well.
    hub->SwitchRetryPanel();
    hub->SwitchRetryPanel();
    Run(0.5f);
    EXPECT_TRUE(Panel("RetryiPanel").ActiveSelf());
}

TEST_F(DialogHub, PointAndStatusLinesPutTheNumberFirst) {
    hub->SwitchPointPanel(12, 3, 150);
    EXPECT_EQ(hub->CoinText->text, "12枚");
    EXPECT_EQ(hub->TicketText->text, "3枚");
    EXPECT_EQ(hub->lotteryPointText->text, "150ポイント");
    // Stored before the status panel is opened, because the panel reads its lines from the
    // preferences at that moment.
    PrefKeys::Write(PrefKeys::MaxRunPoint, 28);
    engine::IntStringDictionary collection;
    // The keys 5 and 23 do not matter to the progress line, which counts entries: two give 2種類.
    collection.Add(5, "a");
    collection.Add(23, "b");
    PrefKeys::Write(PrefKeys::chara, collection);
    hub->SwitchStatusPanel();
    EXPECT_EQ(hub->LevelText->text, "28") << "the best jump";
    // The 12 coins passed to the point panel were for display; nothing stored a coin count, so
    // this line shows 0.
    EXPECT_EQ(hub->StatusCoinText->text, "0枚");
    EXPECT_EQ(hub->ProgressText->text, "2種類") << "fortunes collected";
}

TEST_F(DialogHub, ASecondHubHidesItsPanelsAndLeavesTheFirstInCharge) {
    engine.Frame(kFrame);
    // Plants an old value, so that a larger one afterwards shows that the second hub recorded the
    // start time before giving way.
    engine::Prefs::SetInt("StartUnixTime", 5);
    engine::Prefs::Save();
    engine::Scene extra("extra");
    engine::LayoutLoader::LoadSceneText(DialogCanvas("SecondCanvas"), "second.yaml",
                                        engine.ActiveScene());
    engine::GameObject* second = engine.FindByPathEnd("SecondCanvas", false);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->ActiveSelf()) << "put away, so it never lies over the first";
    EXPECT_FALSE(second->FindChild("ErrorLog")->ActiveSelf());
    EXPECT_GT(engine::Prefs::GetInt("StartUnixTime"), 5);
    // The surplus component goes during this frame, while its object stays, so the pointer to it
    // remains usable.
    engine.Frame(kFrame);
    EXPECT_EQ(second->GetComponent<Manager::DialogManager>(), nullptr);
    EXPECT_EQ(Manager::DialogManager::Instance(), hub);
    hub->ShowErrorDiaLog("届く", false);
    Run(0.5f);
    EXPECT_TRUE(Panel("ErrorLog").ActiveSelf());
    EXPECT_FALSE(second->FindChild("ErrorLog")->ActiveSelf());
}

// The title of a reloaded first scene: its own buttons are bound to its own copy of the
// hub, which removed itself; their calls reach the hub that lives on.
TEST_F(DialogHub, ALayoutCallBoundToASecondHubReachesTheFirst) {
    Panel("RankingPanel").SetActive(false);
    engine.Frame(kFrame);
    // The appended text starts two spaces in, making StartButton a root object beside
    // SecondCanvas. Its click names the second canvas's hub, not the first.
    engine::LayoutLoader::LoadSceneText(DialogCanvas("SecondCanvas") + R"(  - name: StartButton
    components:
      - type: UI.Button
        onClick: [{object: SecondCanvas, call: Manager.DialogManager.SwitchTermPanel}]
)",
                                        "second.yaml", engine.ActiveScene());
    // Lets the second hub remove itself, so that the click comes when its bound target is already
    // gone.
    engine.Frame(kFrame);
    engine.Find("StartButton")->GetComponent<engine::Button>()->Click();
    Run(0.5f);
    EXPECT_TRUE(Panel("TermPanel").ActiveSelf());
    // Looks the second panel up by path, as Panel() searches the first canvas; false includes
    // inactive objects.
    EXPECT_FALSE(engine.FindByPathEnd("SecondCanvas/TermPanel", false)->ActiveSelf());
}

}  // namespace
