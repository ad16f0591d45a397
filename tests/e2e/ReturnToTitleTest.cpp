// The way back to the title: after a session-ending error the title works as on a first
// start, and the title's login never takes a device home without a fresh session.

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "tests/e2e/E2eFixture.h"

namespace shrine::test {
namespace {

class ReturnToTitle : public E2eTest {
  protected:
    // A new player at home.
    void SignUpAs(const std::string& name) {
        Start(NewDevice());
        Game().ConsentAs(name);
        Game().Run(1.0f);
        ASSERT_EQ(Game().Scene(), "GameScene");
        Server().TakeRequests();
    }
    // The next answer of `endpoint` ends the session; `button` asks for it; the player
    // follows the panel's button back to the title.
    void SessionEndsAt(const std::string& endpoint, const std::string& button) {
        Server().Admin({"fault", "set", endpoint, "code", "2", "--count", "1"});
        Game().Tap(button);
        Game().Run(0.5f);
        ASSERT_TRUE(Game().Active("ReturnLoginPanel"));
        EXPECT_EQ(Game().TextOf("ReturnText"), "エラーが発生しました\nログイン画面に戻ります");
        Game().Tap("ReturnLoginButton");
        Game().Run(1.0f);
        ASSERT_EQ(Game().Scene(), "LoginScene");
    }
    // Objects of that name on screen, in every loaded scene.
    int Shown(const std::string& name) {
        int count = 0;
        Game().App().GetEngine().FindFirst(true, [&](engine::GameObject& object) {
            count += object.Name() == name;
            return false;
        });
        return count;
    }
};

TEST_F(ReturnToTitle, TheTitlesButtonsWorkAgainAndTheNextLoginTakesThePlayerHome) {
    SignUpAs("戻り道の巫女");
    SessionEndsAt("news/list", "NewsButton");
    // The reloaded title's own copies of the kept canvases are put away.
    EXPECT_EQ(Shown("MenuCanvas"), 1);
    EXPECT_EQ(Shown("DialogCanvas"), 1);
    EXPECT_FALSE(Game().Active("DialogTouchBan"));

    Game().Tap("StartPanelButton");
    Game().Run(0.4f);
    ASSERT_TRUE(Game().Active("StartPanel")) << "遊び方 opens the guide";
    for (int page = 0; page < 5; ++page) {
        Game().Tap("StartPanel/Frame/NextButton");
        Game().Run(1.1f);
    }
    ASSERT_FALSE(Game().Active("StartPanel"));

    Game().Tap("StartButton");
    Game().Run(0.4f);
    ASSERT_TRUE(Game().Active("TermPanel")) << "はじめる opens the terms";
    EXPECT_EQ(Game().TextOf("TermPanel/Frame/AccountName/Name"), "戻り道の巫女");
    Game().Tap("ConsentButton");
    Game().Run(1.0f);
    EXPECT_EQ(Server().TakeRequests(), (Requests{"news/list", "login/authentication"}));
    EXPECT_EQ(Game().Scene(), "GameScene");
}

TEST_F(ReturnToTitle, NoPanelOfTheOldScreenStaysOverTheTitle) {
    SignUpAs("順位の巫女");
    SessionEndsAt("game/ranking", "RankingButton");
    EXPECT_FALSE(Game().Active("RankingPanel"));
    EXPECT_FALSE(Game().Active("ReturnLoginPanel"));
    EXPECT_FALSE(Game().Active("DialogTouchBan"));
    Game().Tap("StartButton");
    Game().Run(0.4f);
    EXPECT_TRUE(Game().Active("TermPanel")) << "nothing lies over the title's buttons";
}

TEST_F(ReturnToTitle, TheLoginButtonSignsUpADeviceWithoutAnAccountAndTakesAPlayerHome) {
    auto device = NewDevice();
    Start(device);
    Game().Tap("LoginButton");
    Game().Run(1.0f);
    EXPECT_EQ(Game().Scene(), "LoginScene");
    EXPECT_TRUE(Game().Active("TermPanel")) << "the sign-up";
    EXPECT_TRUE(Game().Active("UserNameField"));
    EXPECT_TRUE(Server().TakeRequests().empty());
    Game().Type("UserNameField", "名のある巫女");
    Game().Tap("ConsentButton");
    Game().Run(1.0f);
    ASSERT_EQ(Game().Scene(), "GameScene");
    Server().TakeRequests();
    const std::string firstSession = Secure("SessionToken");

    // The same device again: the login button logs the stored account in and goes home.
    Start(device);
    Game().Tap("LoginButton");
    Game().Run(1.0f);
    EXPECT_EQ(Game().Scene(), "GameScene");
    EXPECT_EQ(Server().TakeRequests(), (Requests{"login/authentication"}));
    EXPECT_NE(Secure("SessionToken"), firstSession) << "home starts on a fresh session";
    EXPECT_EQ(Game().TextOf("StatusStrip/PlayerName/NameText"), "名のある巫女 さん");
}

}  // namespace
}  // namespace shrine::test
