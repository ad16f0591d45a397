// The home screen from the player's side: the shrine maiden, the side menu, the info menu
// and the panels, in the real game against the reference server.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/character/CharacterModel.h"
#include "engine/character/LookAtController.h"
#include "engine/character/ModelPose.h"
#include "engine/character/PhysicsController.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "fortune/Miko.h"
#include "fortune/PointerLookTarget.h"
#include "home/Button.h"
#include "home/PanelSlider.h"
#include "tests/e2e/E2eFixture.h"

namespace shrine::test {
namespace {

class HomeScreen : public E2eTest {
  protected:
    // Home as a new player, once her greeting is over.
    void GoHome() {
        static int players = 0;
        Start(NewDevice());
        Game().ConsentAs("境内" + std::to_string(++players));
        Game().Run(1.0f);
        ASSERT_EQ(Game().Scene(), "GameScene");
        Game().Run(3.0f);
    }
    // Taps the side menu's button and lets the menu slide all the way.
    void SlideSideMenu() {
        Game().Tap("SideMenuButton");
        Game().Run(0.6f);
    }
    Chara::Miko& Miko() { return *Chara::Miko::Instance(); }
    engine::Animator& Animator() { return *Game().Find("Miko")->GetComponent<engine::Animator>(); }
    size_t Count(const std::string& clip) {
        auto played = Game().Played();
        return static_cast<size_t>(std::count(played.begin(), played.end(), clip));
    }
    // A screen point where a drawable of hers is the first thing a tap meets and neither
    // reaction group is hit besides.
    engine::Vector2 ScreenPointOfDrawable(const std::string& name) {
        auto& model = *Game().Find("Miko")->GetComponent<engine::CharacterModel>();
        engine::Camera& camera = *engine::Camera::Main();
        for (int y = 0; y < 960; y += 4) {
            for (int x = 0; x < 540; x += 4) {
                const engine::Vector2 at{static_cast<float>(x), static_cast<float>(y)};
                auto hits = model.Raycast(camera.ScreenPointToRay({at.x, at.y, 0}), 4);
                const std::string text = Chara::Miko::HitText(hits);
                const bool sleeve = text.find("ArtMesh72") != std::string::npos ||
                                    text.find("ArtMesh73") != std::string::npos;
                const bool hand = text.find("ArtMesh118") != std::string::npos;
                // A sleeve or the hand is its own group; anything else is hit without them.
                const bool ofAGroup =
                    name == "ArtMesh72" || name == "ArtMesh73" || name == "ArtMesh118";
                if (!hits.empty() && hits[0].drawable == name &&
                    (ofAGroup ? sleeve != hand : !sleeve && !hand))
                    return at;
            }
        }
        ADD_FAILURE() << "no clear point on " << name;
        return {};
    }
    std::string Shot(const std::string& name) {
        std::filesystem::create_directories(SHRINE_E2E_SCREENSHOTS);
        return std::string(SHRINE_E2E_SCREENSHOTS) + "/" + name;
    }
};

// A new player is met for the first time; the same device after the next login is
// welcomed back.
TEST_F(HomeScreen, AfterALoginSheGreetsANewPlayerFirstAndAReturningOneWithN27) {
    const std::filesystem::path device = NewDevice();
    Start(device);
    Game().ConsentAs("おかえり巫女");
    Game().Run(0.4f);
    ASSERT_EQ(Game().Scene(), "GameScene");
    Game().Run(0.1f);
    EXPECT_EQ(Count("hajimete"), 1u);
    EXPECT_EQ(Count("n27"), 0u);
    EXPECT_EQ(Animator().CurrentState(), "matakitekureta");
    EXPECT_TRUE(Game().Active("Fukidashi"));
    EXPECT_EQ(Game().TextOf("FukidashiText"), "はじめまして！\nようこそお参りくださいました");
    EXPECT_EQ(Game().TextOf("StatusStrip/PlayerName/NameText"), "おかえり巫女 さん");
    Game().Run(1.2f);
    Game().App().Screenshot(Shot("home_greeting.png"));
    Game().Run(3.0f);
    EXPECT_EQ(Animator().CurrentState(), "idle");
    EXPECT_FALSE(Game().Active("Fukidashi"));

    Start(device);
    Game().Tap("StartButton");
    Game().Run(0.4f);
    Game().Tap("ConsentButton");
    Game().Run(0.9f);
    ASSERT_EQ(Game().Scene(), "GameScene");
    EXPECT_EQ(Count("n27"), 1u);
    EXPECT_EQ(Count("hajimete"), 0u);
    EXPECT_EQ(Game().TextOf("FukidashiText"), "おかえりなさい！\nまた来てくれたんですね");
}

// The log file in the data folder after a login: a development build keeps the debug lines,
// a release build only what went wrong.
TEST_F(HomeScreen, TheLogFileKeepsDebugLinesOnlyInADevelopmentBuild) {
    const auto device = NewDevice();
    Start(device);
    Game().ConsentAs("記録の巫女");
    Game().Run(0.5f);
    ASSERT_EQ(Game().Scene(), "GameScene");
    std::ifstream file(device / "shrine.log");
    ASSERT_TRUE(file) << "no log file in " << device;
    std::vector<std::string> debugLines;
    for (std::string line; std::getline(file, line);) {
        if (line.find(" error: ") == std::string::npos)
            debugLines.push_back(line);
    }
    if (engine::Device::IsDevelopmentBuild()) {
        EXPECT_TRUE(std::any_of(debugLines.begin(), debugLines.end(), [](const std::string& l) {
            return l.ends_with(" This is a debug build!");
        }));
    } else {
        EXPECT_EQ(debugLines, std::vector<std::string>{});
    }
}

TEST_F(HomeScreen, TapsOnHerSleevesAndHerHandSetOffTheirReactions) {
    GoHome();
    Game().TapAt(ScreenPointOfDrawable("ArtMesh73"));
    Game().Run(0.1f);
    EXPECT_EQ(Count("1"), 1u);
    EXPECT_EQ(Animator().CurrentState(), "hentai2");
    EXPECT_EQ(Game().TextOf("FukidashiText"), "ひゃっ！？\nそ、袖はだめですっ");
    Game().App().Screenshot(Shot("home_startled.png"));

    Game().TapAt(ScreenPointOfDrawable("ArtMesh118"));
    Game().Run(0.1f);
    EXPECT_EQ(Count("1"), 1u) << "the hand has no voice";
    EXPECT_EQ(Animator().CurrentState(), "hikimasyou");

    // The tests are on the whole text: a longer name matches, both groups end on the hand.
    const struct {
        const char* text;
        size_t voices;
        const char* state;
    } cases[] = {
        {"1\nArtMesh720", 2, "hentai2"},
        {"2\nArtMesh72\nArtMesh118", 3, "hikimasyou"},
        {"0", 3, "hikimasyou"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Miko().React(c.text);
        Game().Run(0.1f);
        EXPECT_EQ(Count("1"), c.voices);
        EXPECT_EQ(Animator().CurrentState(), c.state);
    }
    EXPECT_EQ(Chara::Miko::HitText({{"ArtMesh73", 3}, {"ArtMesh10", 1}}),
              "2\nArtMesh73\nArtMesh10");
}

// Her face and head answer a tap on their own; with a sleeve or the hand in the same tap,
// theirs is the reaction.
TEST_F(HomeScreen, ATapOnHerFaceMakesHerShyAndTheSleevesKeepTheirOwn) {
    GoHome();
    Game().Run(3.0f);
    Game().TapAt(ScreenPointOfDrawable("ArtMesh20"));
    Game().Run(0.1f);
    EXPECT_EQ(Count("n24"), 1u);
    EXPECT_EQ(Animator().CurrentState(), "tere");
    EXPECT_EQ(Game().TextOf("FukidashiText"), "えへへ、照れちゃいます");
    Game().Run(0.3f);
    Game().App().Screenshot(Shot("home_shy.png"));
    Game().Run(2.0f);
    Miko().React("2\nArtMesh50\nArtMesh73");
    Game().Run(0.1f);
    EXPECT_EQ(Animator().CurrentState(), "hentai2");
    EXPECT_EQ(Count("n24"), 1u) << "no shy line over the sleeve's";
    EXPECT_EQ(Count("1"), 1u);
}

// The script runner reads her mouth as a player sees it: open mid-line, shut after.
TEST_F(HomeScreen, AScriptWaitsForHerMouthToOpenMidLineAndClose) {
    Start(NewDevice());
    EXPECT_EQ(Game().RunScript(std::filesystem::path(SHRINE_E2E_DIR) / "scripts/miko_speaks.yaml",
                               SHRINE_E2E_SCREENSHOTS),
              0);
}

TEST_F(HomeScreen, FreeModeStopsHerMotionsAndTwiceComesBack) {
    GoHome();
    auto* miko = Game().Find("Miko");
    auto& look = *miko->GetComponent<engine::LookAtController>();
    auto& physics = *miko->GetComponent<engine::PhysicsController>();
    engine::ModelPose& pose = miko->GetComponent<engine::CharacterModel>()->Pose();
    const auto startStates = [&] {
        return std::tuple{Animator().Enabled(), look.Enabled(), physics.Enabled()};
    };
    const auto atStart = startStates();
    EXPECT_EQ(atStart, std::tuple(true, false, false));
    SlideSideMenu();
    EXPECT_EQ(Game().TextOf("AnimatorButton"), "うごき オン");
    Game().Tap("FreeModeButton");
    EXPECT_TRUE(Miko().FreeModeFlg);
    EXPECT_EQ(startStates(), std::tuple(false, true, true));
    EXPECT_TRUE(Game().Log().Contains("FreeModeOn"));
    Game().Run(0.1f);
    EXPECT_EQ(Game().TextOf("AnimatorButton"), "うごき オフ") << "free mode stops her motions";
    // A sleeve tap still speaks, but the motion does not show.
    Miko().React("1\nArtMesh72");
    Game().Run(0.2f);
    EXPECT_EQ(Count("1"), 1u);
    EXPECT_EQ(Animator().StateTime(), 0);
    // She looks after a pointer held at the top right corner.
    engine::Input::Post({engine::PointerAction::Down, {530, 950}});
    Game().Run(1.0f);
    EXPECT_GT(pose.Get("ParamAngleX"), 10);
    EXPECT_GT(pose.Get("ParamEyeBallY"), 0.3f);
    engine::Input::Post({engine::PointerAction::Up, {530, 950}});
    Game().App().StepHeadless();

    Game().Tap("FreeModeButton");
    EXPECT_FALSE(Miko().FreeModeFlg);
    EXPECT_EQ(startStates(), atStart) << "twice is back where she started";
    EXPECT_TRUE(Game().Log().Contains("FreeModeOff"));
    // The sleeve's startled motion plays out first; her idle motion moves neither, and her
    // glance at the menu's button ends once the pointer has rested.
    Game().Run(3.5f);
    EXPECT_EQ(Animator().CurrentState(), "idle");
    for (const char* parameter : {"ParamAngleX", "ParamAngleY", "ParamEyeBallX", "ParamEyeBallY"})
        EXPECT_NEAR(pose.Get(parameter), 0, 1e-3f)
            << parameter << ": her head and eyes are handed back";

    Game().Tap("AnimatorButton");
    EXPECT_FALSE(Animator().Enabled());
    Game().Run(0.1f);
    EXPECT_EQ(Game().TextOf("AnimatorButton"), "うごき オフ");
    Game().App().Screenshot(Shot("home_motion_off.png"));
    Game().Tap("AnimatorButton");
    EXPECT_TRUE(Animator().Enabled());
    Game().Run(0.1f);
    EXPECT_EQ(Game().TextOf("AnimatorButton"), "うごき オン");
}

TEST_F(HomeScreen, TheLookTargetFollowsAHeldPointerAcrossTheScreen) {
    GoHome();
    PointerLookTarget& target = *Game().Find("LookTarget")->GetComponent<PointerLookTarget>();
    EXPECT_TRUE(target.IsActive());
    // The screen maps to -1..1 on both axes: 270 of 540 and 480 of 960 are the centre, giving 0,
    // and the far corner (540, 960) gives 1.
    engine::Input::Post({engine::PointerAction::Down, {270, 480}});
    Game().App().StepHeadless();
    EXPECT_NEAR(target.GetPosition().x, 0, 0.01f);
    EXPECT_NEAR(target.GetPosition().y, 0, 0.01f);
    engine::Input::Post({engine::PointerAction::Move, {540, 960}});
    Game().App().StepHeadless();
    EXPECT_NEAR(target.GetPosition().x, 1, 0.01f);
    EXPECT_NEAR(target.GetPosition().y, 1, 0.01f);
    // Letting go brings the target back to the origin within one frame, although the release
    // happens at the corner.
    engine::Input::Post({engine::PointerAction::Up, {540, 960}});
    Game().App().StepHeadless();
    const engine::Vector3 released = target.GetPosition();
    EXPECT_EQ(released, engine::Vector3(0, 0, 0));
}

TEST_F(HomeScreen, HerRandomVoiceIsAlwaysOneOfHerFortySixLines) {
    GoHome();
    std::set<std::string> lines;
    for (int i = 1; i <= 46; ++i)
        lines.insert("n" + std::to_string(i));
    // Clips started before the draws are skipped, since they need not be voices. The list only
    // grows, so this size is a valid offset into the later copy.
    const size_t before = Game().Played().size();
    // With even odds, 150 draws from 46 lines would give about 44 different ones, so asking for
    // more than 20 leaves wide room for chance while still catching a voice that hardly varies.
    for (int i = 0; i < 150; ++i) {
        Miko().ExecuteVoice();
        Game().App().StepHeadless();
    }
    auto played = Game().Played();
    std::set<std::string> heard(played.begin() + static_cast<long>(before), played.end());
    EXPECT_GT(heard.size(), 20u);
    for (const std::string& name : heard)
        EXPECT_TRUE(lines.contains(name)) << name;
}

TEST_F(HomeScreen, TheSideMenuSlidesInAndOutAndTurnsBackMidway) {
    GoHome();
    engine::GameObject& menu = *Game().Find("SideMenu");
    PanelSlider& slider = *menu.GetComponent<PanelSlider>();
    // The scene places the menu at -20, but a slide out ends at -15, so the closed position
    // differs before and after the first use.
    EXPECT_FLOAT_EQ(menu.Position().x, -20);
    EXPECT_FALSE(slider.MenuOpenFlg);
    SlideSideMenu();
    EXPECT_TRUE(slider.MenuOpenFlg);
    EXPECT_NEAR(menu.Position().x, slider.BasePosition.x, 0.01f);
    Game().App().Screenshot(Shot("home_side_menu.png"));
    SlideSideMenu();
    EXPECT_NEAR(menu.Position().x, -15, 0.01f);

    // Open again and turn back a quarter of the way in: it heads out from where it is.
    Game().Tap("SideMenuButton");
    // Shorter than the slide, so the menu is still moving; the strict bounds below prove that it
    // is neither closed nor fully open.
    Game().Run(0.1f);
    const float midway = menu.Position().x;
    EXPECT_GT(midway, -15);
    EXPECT_LT(midway, slider.BasePosition.x);
    // The second tap comes while the menu is still sliding in, so it must reverse the direction
    // instead of being ignored or restarting the slide.
    SlideSideMenu();
    EXPECT_FALSE(slider.MenuOpenFlg);
    EXPECT_NEAR(menu.Position().x, -15, 0.01f);
}

// The menu's lowest button lies where the draw button is: the tap must reach the menu.
TEST_F(HomeScreen, TheOpenSideMenuLiesOverTheDrawButton) {
    GoHome();
    SlideSideMenu();
    Game().Tap("PrizeTermsButton");
    // Also covers the 0.3 s a scene change takes, so a tap that fell through to the draw button
    // would show in the scene check.
    Game().Run(0.6f);
    EXPECT_TRUE(Game().Active("TermsPanel"));
    EXPECT_EQ(Game().Scene(), "GameScene") << "the tap drew a fortune";
}

TEST_F(HomeScreen, TheInfoMenuPagesForwardAndBackAndShowsCloseOnTheLastPage) {
    GoHome();
    const auto pageButtons = [&] {
        auto enabled = [&](const char* path) {
            return Game().Find(path)->GetComponent<engine::Button>()->IsInteractable();
        };
        return std::pair{enabled("InfoMenu/Frame/PrevButton"),
                         enabled("InfoMenu/Frame/NextButton")};
    };
    SlideSideMenu();
    Game().Tap("InfoMenuButton");
    Game().Run(0.1f);
    ASSERT_TRUE(Game().Active("InfoMenu"));
    EXPECT_FALSE(Game().Active("InfoMenu/Frame/CloseButton"));
    const std::string first = Game().TextOf("InfoMenuText");
    EXPECT_NE(first.find("毎日1回"), std::string::npos);
    EXPECT_EQ(pageButtons(), std::pair(false, true)) << "nothing before the first page";
    Game().Tap("InfoMenu/Frame/PrevButton");
    EXPECT_EQ(Game().TextOf("InfoMenuText"), first) << "no page before the first";
    Game().App().Screenshot(Shot("home_info_menu.png"));
    Game().Tap("InfoMenu/Frame/NextButton");
    EXPECT_EQ(pageButtons(), std::pair(true, true));
    Game().Tap("InfoMenu/Frame/NextButton");
    const std::string last = Game().TextOf("InfoMenuText");
    EXPECT_NE(last, first);
    EXPECT_EQ(pageButtons(), std::pair(true, false)) << "nothing after the last page";
    EXPECT_TRUE(Game().Active("InfoMenu/Frame/CloseButton"));
    EXPECT_TRUE(Game().Log().Contains("クローズボタンだすぜ！"));
    Game().App().Screenshot(Shot("home_info_menu_last.png"));
    Game().Tap("InfoMenu/Frame/NextButton");
    EXPECT_EQ(Game().TextOf("InfoMenuText"), last) << "no page after the last";
    Game().Tap("InfoMenu/Frame/PrevButton");
    EXPECT_TRUE(Game().Active("InfoMenu/Frame/CloseButton")) << "once shown it stays";
    Game().Tap("InfoMenu/Frame/NextButton");
    Game().Tap("InfoMenu/Frame/CloseButton");
    EXPECT_FALSE(Game().Active("InfoMenu"));

    // The menu outlives the scene; on a later visit of home it opens at its first page.
    Game().Tap("JumpGameButton");
    Game().Run(1.0f);
    ASSERT_EQ(Game().Scene(), "JumpGameScene");
    Game().Tap("StartPanel/HomeButton");
    Game().Run(1.0f);
    ASSERT_EQ(Game().Scene(), "GameScene");
    SlideSideMenu();
    Game().Tap("InfoMenuButton");
    Game().Run(0.1f);
    EXPECT_EQ(Game().TextOf("InfoMenuText"), first);
    EXPECT_EQ(pageButtons(), std::pair(false, true));
}

TEST_F(HomeScreen, TheCountersExplainThemselvesAndASecondTapReplacesTheTextAndCloses) {
    GoHome();
    Game().Tap("StatusStrip/Ticket");
    Game().Run(0.5f);
    ASSERT_TRUE(Game().Active("InfoDialog"));
    EXPECT_EQ(Game().TextOf("InfoDialogText"), Other::Button::kTicketInfo);
    // The dialog covers the strip, so the second press comes through the handler.
    Other::Button::Instance()->CoinButton();
    // The text changes in the call itself, while the dialog is still showing; the same press also
    // starts the closing that is checked half a second later.
    EXPECT_EQ(Game().TextOf("InfoDialogText"), Other::Button::kCoinInfo);
    Game().Run(0.5f);
    EXPECT_FALSE(Game().Active("InfoDialog"));
    // Reachable by pointer again only because the dialog has closed and no longer covers the
    // strip.
    Game().Tap("StatusStrip/Point");
    Game().Run(0.5f);
    EXPECT_EQ(Game().TextOf("InfoDialogText"), Other::Button::kLotteryPointInfo);
}

TEST_F(HomeScreen, OnAFreshInstallTheCountersAndThePointPanelShowNothingYet) {
    GoHome();
    EXPECT_EQ(Game().TextOf("CoinText"), "0枚");
    EXPECT_EQ(Game().TextOf("StatusStrip/Point/PointText"), "0ポイント");
    SlideSideMenu();
    Game().Tap("PointPanelButton");
    Game().Run(0.5f);
    ASSERT_TRUE(Game().Active("PointPanel"));
    EXPECT_EQ(Game().TextOf("PointPanel/Frame/CoinRow/CoinText"), "0枚");
    EXPECT_EQ(Game().TextOf("TicketRow/TicketText"), "0枚");
    EXPECT_EQ(Game().TextOf("lotteryPointText"), "0ポイント");
    Game().Tap("PointCloseButton");
    Game().Run(0.5f);
    // The status panel counts what the player has done: no jump, no coin, no fortune yet.
    Game().Tap("StatusPanelButton");
    Game().Run(0.5f);
    ASSERT_TRUE(Game().Active("StatusPanel"));
    EXPECT_EQ(Game().TextOf("LevelText"), "0");
    EXPECT_EQ(Game().TextOf("StatusCoinText"), "0枚");
    EXPECT_EQ(Game().TextOf("ProgressText"), "0種類");
}

TEST_F(HomeScreen, TheThreePlainMovesAllAskForTheSameSceneAtOnce) {
    GoHome();
    Other::Button& buttons = *Other::Button::Instance();
    // No frame is stepped between the calls or before the check, so each refusal must be logged
    // inside its own call.
    for (void (Other::Button::*move)() :
         {&Other::Button::MoveScene, &Other::Button::MoveScene2, &Other::Button::MoveSceneHome})
        (buttons.*move)();
    // The build carries no such scene: each asks for it and is refused at once.
    EXPECT_EQ(Game().Log().Count("scene 'MoveScene' does not exist"), 3u);
}

}  // namespace
}  // namespace shrine::test
