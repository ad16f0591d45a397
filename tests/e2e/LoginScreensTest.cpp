// The login scene's panels and the menu, in the real scenes.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/DialogManager.h"
#include "tests/e2e/E2eFixture.h"

namespace shrine::test {
namespace {

using LoginScreens = E2eTest;

// The sprite's path tells which picture is set. It can be read while the panel is closed too,
// which the paging test relies on at its end.
std::string Picture(GameSession& game) {
    return game.Find("StartPanel/Frame/Image2/Image")->GetComponent<engine::Image>()->sprite.path;
}

TEST_F(LoginScreens, TheStartPanelPagesThroughFivePicturesAndClosesFromTheLast) {
    Start(NewDevice());
    Game().Tap("StartPanelButton");
    Game().Run(0.4f);
    ASSERT_TRUE(Game().Active("StartPanel"));
    EXPECT_EQ(Picture(Game()), "Image/ScreenShot/1");
    EXPECT_EQ(Game().TextOf("StartPanel/Frame/Term"), "神社へようこそ");
    EXPECT_EQ(Game().TextOf("StartPanel/Frame/PageText"), "1/5");
    // One reference serves all the steps, since paging changes the panel's contents and does not
    // rebuild its buttons.
    auto& back = *Game().Find("StartPanel/Frame/ReturnButton")->GetComponent<engine::Button>();
    EXPECT_FALSE(back.interactable) << "nothing to go back to on the first picture";

    // Each picture has its own title and shows where the player is; the forward button
    // closes from the last picture only.
    const struct {
        // Each row names the button to tap and then the state expected after that tap. The
        // pictures run 2, 1, 2, 3, 4, 5, 4, 5, so the way back from the last one must also turn
        // the label from 閉じる to 進む again.
        const char* button;
        const char* picture;
        const char* label;
        const char* title;
        const char* position;
    } steps[] = {
        {"NextButton", "Image/ScreenShot/2", "進む", "毎日おみくじを引こう", "2/5"},
        {"ReturnButton", "Image/ScreenShot/1", "進む", "神社へようこそ", "1/5"},
        {"NextButton", "Image/ScreenShot/2", "進む", "毎日おみくじを引こう", "2/5"},
        {"NextButton", "Image/ScreenShot/3", "進む", "お賽銭ゲーム", "3/5"},
        {"NextButton", "Image/ScreenShot/4", "進む", "ジャンプゲーム", "4/5"},
        {"NextButton", "Image/ScreenShot/5", "閉じる", "おみくじポイントで懸賞に応募", "5/5"},
        {"ReturnButton", "Image/ScreenShot/4", "進む", "ジャンプゲーム", "4/5"},
        {"NextButton", "Image/ScreenShot/5", "閉じる", "おみくじポイントで懸賞に応募", "5/5"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.button) + " to " + step.picture);
        Game().Tap(std::string("StartPanel/Frame/") + step.button);
        Game().Run(1.0f);  // taps closer than 1 s apart are ignored
        EXPECT_EQ(Picture(Game()), step.picture);
        EXPECT_EQ(Game().TextOf("StartPanel/Frame/NextButton"), step.label);
        EXPECT_EQ(Game().TextOf("StartPanel/Frame/Term"), step.title);
        EXPECT_EQ(Game().TextOf("StartPanel/Frame/PageText"), step.position);
        // Going back is possible everywhere but on the first picture; the second row, which
        // returns to 1/5, is the one that expects the button disabled again.
        EXPECT_EQ(back.interactable, std::string(step.position) != "1/5");
    }
    Game().Tap("StartPanel/Frame/NextButton");
    Game().Run(0.5f);
    EXPECT_FALSE(Game().Active("StartPanel"));
    // Closing neither moves past the fifth picture nor rewinds to the first.
    EXPECT_EQ(Picture(Game()), "Image/ScreenShot/5");
}

// No time is run between the two taps, so the second falls inside the interval and the panel
// stands at picture 2, not 3.
TEST_F(LoginScreens, TheStartPanelIgnoresASecondTapWithinOneSecond) {
    Start(NewDevice());
    Game().Tap("StartPanelButton");
    Game().Run(0.4f);
    Game().Tap("StartPanel/Frame/NextButton");
    Game().Tap("StartPanel/Frame/NextButton");
    EXPECT_EQ(Picture(Game()), "Image/ScreenShot/2");
}

TEST_F(LoginScreens, ThePrizeTermsPanelHasTwoPagesAndClosesFromTheSecond) {
    Start(NewDevice());
    // Opened through the manager directly, as this test is about the panel's pages and not about
    // the button that leads to it.
    Manager::DialogManager::Instance()->TermsPanelSwitch();
    Game().Run(0.4f);
    ASSERT_TRUE(Game().Active("TermsPanel"));
    // The whole text is kept, so that the later comparisons show the first page unchanged after a
    // useless tap and fully restored after coming back from the second.
    const std::string body = Game().TextOf("TermsPanel/Frame/TermText");
    EXPECT_TRUE(body.starts_with("①おみくじを引いてポイントを取得"));

    auto& back = *Game().Find("TermsPanel/Frame/ReturnButton")->GetComponent<engine::Button>();
    EXPECT_FALSE(back.interactable) << "already on the first page";
    // The back button is disabled here, so the tap must neither change the text nor close the
    // panel.
    Game().Tap("TermsPanel/Frame/ReturnButton");
    Game().Run(1.0f);
    EXPECT_EQ(Game().TextOf("TermsPanel/Frame/TermText"), body);

    Game().Tap("TermsPanel/Frame/NextButton");
    Game().Run(1.0f);
    EXPECT_EQ(Game().TextOf("TermsPanel/Frame/Term"), "当選後の流れ");
    EXPECT_EQ(Game().TextOf("TermsPanel/Frame/NextButton"), "閉じる");
    EXPECT_TRUE(back.interactable);
    EXPECT_TRUE(Game()
                    .TextOf("TermsPanel/Frame/TermText")
                    .starts_with("①当選したかどうかを抽選結果画面で確認"));

    Game().Tap("TermsPanel/Frame/ReturnButton");
    Game().Run(1.0f);
    EXPECT_EQ(Game().TextOf("TermsPanel/Frame/Term"), "応募から当選までの流れ");
    EXPECT_EQ(Game().TextOf("TermsPanel/Frame/NextButton"), "進む");
    EXPECT_EQ(Game().TextOf("TermsPanel/Frame/TermText"), body);

    // The same button has two roles: the first tap turns to the second page, and the tap after it,
    // on that page, closes the panel.
    Game().Tap("TermsPanel/Frame/NextButton");
    Game().Run(1.0f);
    Game().Tap("TermsPanel/Frame/NextButton");
    Game().Run(0.5f);
    EXPECT_FALSE(Game().Active("TermsPanel"));
}

TEST_F(LoginScreens, EachAcceptedTapOpensAFullTermsPageThatItsOwnButtonCloses) {
    Start(NewDevice());
    Game().Tap("StartButton");
    Game().Run(0.4f);
    // Counts the pages by name among the canvas's direct children. Looking one up by name would
    // not tell a single page from two stacked ones.
    auto pages = [this] {
        int count = 0;
        for (auto& child : Game().Find("DialogCanvas")->Children()) {
            if (child->Name() == "TermsPage")
                ++count;
        }
        return count;
    };
    Game().Tap("TermViewButton");
    Game().Tap("TermViewButton");  // within 1 s: dropped
    Game().Run(0.1f);
    EXPECT_EQ(pages(), 1);
    // The page covers the terms panel, so only a second press straight on the button
    // stacks another page; it still waits out the 1 s.
    Game().Run(1.0f);
    Game().Find("TermViewButton")->GetComponent<engine::Button>()->Click();
    Game().Run(0.1f);
    ASSERT_EQ(pages(), 2);
    EXPECT_EQ(Game().TextOf("DialogCanvas/TermsPage/TermCloseButton"), "閉じる");

    // Two buttons of this name exist now. The count has to go from 2 to 1 and then to 0, which
    // shows that each closes its own page and leaves the other alone.
    Game().Tap("TermCloseButton");  // the page on top
    Game().Run(1.1f);
    EXPECT_EQ(pages(), 1);
    Game().Tap("TermCloseButton");
    Game().Run(0.1f);
    EXPECT_EQ(pages(), 0);
    // The terms panel was open underneath all along and must still be there once the last page is
    // gone.
    EXPECT_TRUE(Game().Active("TermPanel"));
}

TEST_F(LoginScreens, TheMenuListsFourPagesInOrderAndEachLeadsThereAndBack) {
    Start(NewDevice());
    Game().ConsentAs("図鑑の巫女");
    Game().Run(1.0f);
    ASSERT_EQ(Game().Scene(), "GameScene");

    // Found while the menu is still closed, and kept through the eight scene changes of the loop.
    // This holds only as long as the menu outlives the scenes; if it were rebuilt with each one,
    // the pointer would dangle.
    engine::GameObject* content = Game().Find("MenuCanvas/MenuPanel/Frame/MenuContent");
    ASSERT_NE(content, nullptr);
    // Has to stop the test on failure, because the loop indexes the children from 0 to 3.
    ASSERT_EQ(content->Children().size(), 4u);

    const std::pair<std::string, std::string> expected[] = {
        {"おみくじ図鑑", "OmikujiListScene"},
        {"設定", "SettingScene"},
        {"規約", "TermsScene"},
        {"プライバシーポリシー", "PrivacyPolicyScene"},
    };
    for (size_t i = 0; i < 4; ++i) {
        const auto& [label, scene] = expected[i];
        SCOPED_TRACE(scene);
        Game().Tap("MenuButton");
        Game().Run(0.1f);
        ASSERT_TRUE(Game().Active("MenuPanel"));
        engine::GameObject& item = *content->Children()[i];
        EXPECT_EQ(item.GetComponentInChildren<engine::Text>()->text, label);
        // Taps the entry by its position and not by name, so the order of the list is checked
        // along with its label and target.
        Game().Tap(item);
        Game().Run(0.8f);
        EXPECT_EQ(Game().Scene(), scene);
        // Choosing an entry must also close the menu, or it would lie over the page just opened.
        EXPECT_FALSE(Game().Active("MenuPanel"));
        Game().Tap("BackButton");
        Game().Run(0.8f);
        EXPECT_EQ(Game().Scene(), "GameScene");
    }
}

}  // namespace
}  // namespace shrine::test
