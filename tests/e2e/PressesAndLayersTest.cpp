// What a press reaches on the home screen: nothing under a scene fade, nothing of the world
// under a menu or a pop-up, and a pop-up opened over another lies over it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/character/CharacterModel.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CanvasTraversal.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "fortune/Miko.h"
#include "tests/e2e/E2eFixture.h"

namespace shrine::test {
namespace {

// Each test taps through Game(), then runs game time so that the press can take effect before
// anything is checked. Presses on her are judged by the clips played and her animator state, and
// layering by positions in the draw order.
class PressesAndLayers : public E2eTest {
  protected:
    void GoHome() {
        // Static, so the number keeps rising across the tests of one program run and each sign-up
        // uses a fresh name.
        static int players = 0;
        Start(NewDevice());
        Game().ConsentAs("重なり" + std::to_string(++players));
        Game().Run(1.0f);
        ASSERT_EQ(Game().Scene(), "GameScene");
        Game().Run(3.0f);  // her greeting ends
    }
    size_t Count(const std::string& clip) {
        auto played = Game().Played();
        return static_cast<size_t>(std::count(played.begin(), played.end(), clip));
    }
    std::string State() {
        return Game().Find("Miko")->GetComponent<engine::Animator>()->CurrentState();
    }
    // The search starts at the hit object itself, so a hit on `ancestor` counts too; a null hit
    // gives false.
    bool Under(const engine::GameObject* hit, const std::string& ancestor) {
        for (; hit; hit = hit->Parent()) {
            if (hit->Name() == ancestor)
                return true;
        }
        return false;
    }
    // Parents are searched as well, so a label or picture inside a button counts as part of that
    // button.
    static bool OnAControl(const engine::GameObject* hit) {
        for (; hit; hit = hit->Parent()) {
            if (hit->GetComponent<engine::Button>())
                return true;
        }
        return false;
    }
    // A screen point on one of her sleeves where `cover` (or nothing, for "") takes the
    // press, and no control of it.
    engine::Vector2 SleevePointUnder(const std::string& cover) {
        // Scans a 540 by 960 area in steps of 6 and returns the first point that fits. The ray is
        // tested against her model alone, so a sleeve is found even behind a menu; HitObject then
        // tells what would take the press there.
        auto& model = *Game().Find("Miko")->GetComponent<engine::CharacterModel>();
        engine::Camera& camera = *engine::Camera::Main();
        for (int y = 0; y < 960; y += 6) {
            for (int x = 0; x < 540; x += 6) {
                const engine::Vector2 at{static_cast<float>(x), static_cast<float>(y)};
                const std::string text = Chara::Miko::HitText(
                    model.Raycast(camera.ScreenPointToRay({at.x, at.y, 0}), 4));
                if (text.find("ArtMesh72") == std::string::npos &&
                    text.find("ArtMesh73") == std::string::npos)
                    continue;
                const engine::GameObject* hit = Game().App().Events().HitObject(at);
                // `&&` binds tighter than `?:`, so a named cover needs both conditions: the hit
                // lies under it and on no button. With an empty cover, no object may be hit at
                // all.
                if (cover.empty() ? hit == nullptr : Under(hit, cover) && !OnAControl(hit))
                    return at;
            }
        }
        // ADD_FAILURE marks the test failed but does not stop it, so the caller goes on with a
        // default point.
        ADD_FAILURE() << "no sleeve point under " << (cover.empty() ? "nothing" : cover);
        return {};
    }
    float VeilOpacity() {
        return Game().Find("DialogTouchBan")->GetComponent<engine::CanvasGroup>()->alpha;
    }
    // The user-interface graphics' objects in draw order.
    std::vector<std::string> DrawOrder() {
        // Names are kept in the order of the visits, so a higher index means drawn later, on top
        // of the earlier ones.
        struct Names final : engine::UiVisitor {
            void Visit(engine::Graphic& graphic, const engine::UiPlacement&) override {
                names.push_back(graphic.gameObject().Name());
            }
            std::vector<std::string> names;
        } visitor;
        engine::CanvasTraversal traversal;
        traversal.CollectCanvases(Game().App().GetEngine());
        traversal.Visit(visitor);
        return visitor.names;
    }
    // Gives the first position of the name, or order.size() when it was not drawn.
    long DrawnAt(const std::vector<std::string>& order, const std::string& name) {
        return std::find(order.begin(), order.end(), name) - order.begin();
    }
};

TEST_F(PressesAndLayers, ASecondTapOnTheDrawDuringItsFadeOpensNoAdDialog) {
    GoHome();
    Game().Tap("ShowOmikujiDrawButton");
    // Short enough for the second tap to fall within the fade. If that tap got through, it would
    // ask for a second draw on the same day, which is what opens the ad dialog.
    Game().Run(0.1f);
    Game().Tap("ShowOmikujiDrawButton");  // today is stored by now
    Game().Run(1.0f);
    EXPECT_EQ(Game().Scene(), "OmikujiScene");
    EXPECT_FALSE(Game().Active("AdDialog"));
    EXPECT_FALSE(Game().Active("DialogTouchBan"));
}

TEST_F(PressesAndLayers, ASceneMoveUnderWayStartsNoOther) {
    GoHome();
    Game().Tap("JumpGameButton");
    Game().Run(0.15f);
    Game().Tap("CoinGameButton");
    Game().Run(1.5f);
    EXPECT_EQ(Game().Scene(), "JumpGameScene");
}

TEST_F(PressesAndLayers, SideMenuAndInformationMenuKeepPressesOffHer) {
    GoHome();
    // The uncovered press comes first to prove that a sleeve tap does start clip "1" and this
    // state; without it, the unchanged results under the menus would prove nothing.
    Game().TapAt(SleevePointUnder(""));
    Game().Run(0.1f);
    ASSERT_EQ(Count("1"), 1u) << "with nothing over her she starts";
    ASSERT_EQ(State(), "hentai2");
    // She must leave the state before the covered taps, or the last check could not tell an old
    // reaction from a new one.
    Game().Run(4.0f);
    ASSERT_NE(State(), "hentai2");

    Game().Tap("SideMenuButton");
    Game().Run(0.6f);
    Game().TapAt(SleevePointUnder("SideMenu"));
    Game().Tap("InfoMenuButton");
    Game().Run(0.2f);
    ASSERT_TRUE(Game().Active("InfoMenu"));
    Game().TapAt(SleevePointUnder("InfoMenu"));
    Game().Run(0.2f);
    // Still the one clip from the uncovered tap, so neither covered tap added another.
    EXPECT_EQ(Count("1"), 1u);
    EXPECT_NE(State(), "hentai2");
}

TEST_F(PressesAndLayers, TheRankingsExplanationLiesOverItAndLeavesTheVeilWhenClosed) {
    GoHome();
    Game().Tap("RankingButton");
    Game().Run(0.5f);
    ASSERT_TRUE(Game().Active("RankingPanel"));
    Game().Tap("RankingInfoButton");
    Game().Run(0.5f);
    ASSERT_TRUE(Game().Active("InfoDialog"));
    const auto order = DrawOrder();
    EXPECT_GT(DrawnAt(order, "InfoCloseButton"), DrawnAt(order, "RankingCloseButton"));
    Game().Tap("InfoCloseButton");
    Game().Run(0.5f);
    EXPECT_FALSE(Game().Active("InfoDialog"));
    EXPECT_TRUE(Game().Active("RankingPanel"));
    // Both pop-ups share this one veil: closing the upper must leave it up for the ranking, and
    // only closing the ranking takes it away.
    EXPECT_TRUE(Game().Active("DialogTouchBan"));
    EXPECT_NEAR(VeilOpacity(), 1.0f, 1e-3) << "still dimmed under the ranking";
    Game().Tap("RankingCloseButton");
    Game().Run(0.5f);
    EXPECT_FALSE(Game().Active("DialogTouchBan"));
}

TEST_F(PressesAndLayers, HerBalloonLiesOverTheSideMenu) {
    GoHome();
    Game().Tap("SideMenuButton");
    Game().Run(0.6f);
    Game().Tap("VoiceButton");
    Game().Run(0.1f);
    ASSERT_TRUE(Game().Active("Fukidashi"));
    const auto order = DrawOrder();
    EXPECT_GT(DrawnAt(order, "Fukidashi"), DrawnAt(order, "SideMenu"));
    // A balloon that was not drawn would get order.size() and pass the check above, so this one
    // makes sure it is in the list.
    EXPECT_LT(DrawnAt(order, "Fukidashi"), static_cast<long>(order.size()));
}

}  // namespace
}  // namespace shrine::test
