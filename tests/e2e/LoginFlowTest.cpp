// The login against the real reference server: which requests go out, what is stored,
// what the player sees.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

#include "tests/e2e/E2eFixture.h"

namespace shrine::test {
namespace {

using LoginFlow = E2eTest;

// What a device with nothing stored sends, in this order. Tests compare the whole list, so an
// extra, missing or reordered request fails them too.
const Requests kFirstStart{"login/registerLoginToken", "login/createUser", "login/authentication"};
// The player sees the same text whether the connection dropped or the server answered the
// authentication with an error code.
constexpr const char* kCommunicationError = "通信エラー\n時間をあけて再度実行してください。";

// Follows a first login in two stages: right after consent the three replies are stored while the
// login scene still shows, then the scene change adds the values that only the home scene's
// arrival writes.
TEST_F(LoginFlow, FirstStartCallsAllThreeStoresEveryKeyAndGreetsAtHome) {
    Start(NewDevice());
    Game().ConsentAs("はじめの巫女");
    EXPECT_EQ(Server().TakeRequests(), kFirstStart);
    EXPECT_FALSE(Secure("RegisterLoginToken").empty());
    EXPECT_FALSE(Secure("UserId").empty());
    EXPECT_FALSE(Secure("SessionToken").empty());
    EXPECT_EQ(Secure("TermFlg"), "true");
    EXPECT_EQ(Secure("LastScene"), "LoginScene");
    EXPECT_EQ(engine::SecurePrefs::GetInt("Ticket"), 0);

    // The scene changes while the screen is black, about 0.3 s in.
    EXPECT_EQ(Game().Scene(), "LoginScene");
    // 0.3 s reaches the scene change, and the 0.4 s after it gives the home scene time to arrive.
    // LastScene and FirstFlg are checked only then, because LastScene still read LoginScene above.
    Game().Run(0.3f);
    EXPECT_EQ(Game().Scene(), "GameScene");
    Game().Run(0.4f);
    EXPECT_EQ(Secure("LastScene"), "GameScene");
    EXPECT_EQ(Secure("FirstFlg"), "true");
    EXPECT_TRUE(Game().Log().Contains("-----マネージャー表示するで-------"));
    auto played = Game().Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "hajimete"), 1) << "a first greeting";
    EXPECT_EQ(std::count(played.begin(), played.end(), "n27"), 0) << "not a welcome back";
    EXPECT_FALSE(Game().Active("TermPanel"));
    EXPECT_FALSE(Game().Active("ActivityIndicatorBan"));
}

// Registration succeeds before the name is refused, so its token is already stored. That is why
// the retry sends two requests instead of three.
TEST_F(LoginFlow, ARejectedNameShowsItsMessageKeepsTheTokenAndTheRetrySkipsRegistration) {
    const struct {
        int code;
        const char* message;
    } cases[] = {
        {1, "エラー\nユーザー名が長すぎます"},
        {2, "エラー\nユーザー名に使用できない文字が含まれています"},
        {3, "エラー\nユーザー名に使用できない言葉が含まれています"},
        {4, "エラー\nユーザー名が入力されていません"},
        {5, "エラー\nこのユーザー名はすでに使われています"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("name error " + std::to_string(c.code));
        // With a count of 1 the fault is used up by the first createUser, so the second consent
        // below meets the server's ordinary answer and the account is made.
        Server().Admin({"fault", "set", "login/createUser", "name-error", std::to_string(c.code),
                        "--count", "1"});
        // Each case needs a fresh device: the previous pass ended with an account, and its stored
        // UserId would fail the check that none exists after the refusal.
        Start(NewDevice());
        Game().ConsentAs("名前" + std::to_string(c.code));
        Game().Run(0.5f);
        EXPECT_EQ(Server().TakeRequests(),
                  (Requests{"login/registerLoginToken", "login/createUser"}));
        EXPECT_TRUE(Game().Active("ErrorLog"));
        EXPECT_EQ(Game().TextOf("ErrorLogText"), c.message);
        EXPECT_FALSE(Secure("RegisterLoginToken").empty());
        EXPECT_TRUE(Secure("UserId").empty());
        // The panel stays open with the typed name, so the retry needs neither the start button
        // nor a new name.
        EXPECT_TRUE(Game().Active("TermPanel"));
        EXPECT_EQ(Game().Scene(), "LoginScene");

        // Past the consent's 7 s: close the dialog and consent again.
        Game().Tap("ErrorCloseButton");
        Game().Run(7.0f);
        Game().Tap("ConsentButton");
        Game().Run(1.0f);
        EXPECT_EQ(Server().TakeRequests(), (Requests{"login/createUser", "login/authentication"}));
        EXPECT_EQ(Game().Scene(), "GameScene");
    }
}

// The server's own rules, not an injected refusal: each message names what to change.
TEST_F(LoginFlow, ATakenNameAndAnNgWordAreToldApart) {
    // This account only occupies the name. The server keeps it when the game starts again on
    // another device, which makes the first case below a real duplicate.
    Start(NewDevice());
    Game().ConsentAs("一番乗り");
    Game().Run(1.0f);
    ASSERT_EQ(Game().Scene(), "GameScene");

    Start(NewDevice());
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"一番乗り", "エラー\nこのユーザー名はすでに使われています"},
        {"admin", "エラー\nユーザー名に使用できない言葉が含まれています"},
    };
    // The panel is opened once and serves both names. Consents follow each other after about 1 s
    // here, which works only because a refused name does not hold the button for the 7 s window.
    Game().Tap("StartButton");
    Game().Run(0.4f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game().Type("UserNameField", c.name);
        Game().Tap("ConsentButton");
        Game().Run(0.5f);
        ASSERT_TRUE(Game().Active("ErrorLog"));
        EXPECT_EQ(Game().TextOf("ErrorLogText"), c.message);
        Game().Tap("ErrorCloseButton");
        Game().Run(0.5f);
    }
    EXPECT_TRUE(Secure("UserId").empty());
}

// The fault's three refusals fall on the consent made by ConsentAs and on attempts 2 and 3;
// attempt 4 is the first to reach the server's own handling.
TEST_F(LoginFlow, EachRejectedNameShowsItsDialogEvenWhenTriedAgainAtOnce) {
    // Three refusals in a row, then the name goes through.
    Server().Admin({"fault", "set", "login/createUser", "name-error", "2", "--count", "3"});
    Start(NewDevice());
    Game().ConsentAs("せっかちな巫女");
    Game().Run(0.5f);
    ASSERT_TRUE(Game().Active("ErrorLog"));
    // Empties the list, so that attempt 2 is compared with its own createUser alone and not with
    // the first attempt's registration as well.
    Server().TakeRequests();
    // A player who tries again within seconds of the last refusal.
    for (int attempt = 2; attempt <= 4; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        Game().Tap("ErrorCloseButton");
        Game().Run(0.5f);
        ASSERT_FALSE(Game().Active("ErrorLog"));
        Game().Tap("ConsentButton");
        Game().Run(0.5f);
        if (attempt < 4) {
            EXPECT_EQ(Server().TakeRequests(), (Requests{"login/createUser"}));
            EXPECT_TRUE(Game().Active("ErrorLog"));
            EXPECT_TRUE(Game().Active("TermPanel"));
        }
    }
    // Attempt 4 has had 0.5 s in the loop; this makes it 1 s, enough for the authentication and
    // the scene change. Its requests were left untaken in the loop and are checked here.
    Game().Run(0.5f);
    EXPECT_EQ(Server().TakeRequests(), (Requests{"login/createUser", "login/authentication"}));
    EXPECT_EQ(Game().Scene(), "GameScene");
}

// A login that ends without an account keeps the seven-second window; the button shows it.
TEST_F(LoginFlow, TheConsentButtonIsGreyedWhileItsWindowHolds) {
    // Code 9 is none of the five codes that have a message in the test above. The login then ends
    // without an error dialog, yet also without an account.
    Server().Admin({"fault", "set", "login/createUser", "name-error", "9", "--count", "1"});
    Start(NewDevice());
    auto consent = [&] { return Game().Find("ConsentButton")->GetComponent<engine::Button>(); };
    Game().ConsentAs("まだ名無し");
    Game().Run(0.5f);
    // The run ended normally, so the panel closed; opened again, it still waits.
    ASSERT_FALSE(Game().Active("TermPanel"));
    Game().Tap("StartButton");
    Game().Run(0.4f);
    // About 0.9 s (0.5 + 0.4) after the consent the window still holds. The 6.5 s below bring it
    // to 7.4 s, just past the seven seconds, so the button must have come back by itself.
    EXPECT_FALSE(consent()->interactable);
    EXPECT_EQ(Game().TextOf("ConsentButton"), "同意する");
    Game().Run(6.5f);
    EXPECT_TRUE(consent()->interactable);
}

// The error dialog and the terms panel share one touch blocker. Closing the dialog must leave it
// in place for the panel beneath, and only closing the panel may take it away.
TEST_F(LoginFlow, AnErrorDialogClosedOverTheTermsPanelKeepsTheTouchBlocker) {
    Start(NewDevice());
    // An empty name is refused by the server itself, so the dialog appears over the open panel
    // without an injected fault.
    Game().ConsentAs("");
    Game().Run(0.5f);
    Game().Tap("ErrorCloseButton");
    Game().Run(0.5f);
    ASSERT_TRUE(Game().Active("TermPanel"));
    EXPECT_TRUE(Game().Active("DialogTouchBan"));
    // Being active is not enough: a blocker that had faded out with the dialog would still be
    // active, so its opacity is checked as well.
    EXPECT_NEAR(Game().Find("DialogTouchBan")->GetComponent<engine::CanvasGroup>()->alpha, 1.0f,
                1e-3)
        << "still dimmed under the terms";
    Game().Tap("NotConsentButton");
    Game().Run(0.5f);
    EXPECT_FALSE(Game().Active("DialogTouchBan"));
}

// The game does not check the name itself. The empty text travels as far as createUser, after a
// normal registration, and the message shown is the answer to that.
TEST_F(LoginFlow, AnEmptyNameIsSentAsTypedAndRefusedByTheServer) {
    Start(NewDevice());
    Game().Tap("StartButton");
    Game().Run(0.4f);
    Game().Tap("ConsentButton");
    Game().Run(0.5f);
    EXPECT_EQ(Server().TakeRequests(), (Requests{"login/registerLoginToken", "login/createUser"}));
    EXPECT_EQ(Game().TextOf("ErrorLogText"), "エラー\nユーザー名が入力されていません");
    EXPECT_TRUE(Secure("UserId").empty());
}

// Starting twice with the same device keeps what the first login stored, so the second start finds
// the account and skips registration and creation.
TEST_F(LoginFlow, AReturningPlayerSendsOnlyTheAuthenticationAndGetsFreshSessionAndTickets) {
    auto device = NewDevice();
    Start(device);
    Game().ConsentAs("戻ってきた巫女");
    Game().Run(1.0f);
    ASSERT_EQ(Game().Scene(), "GameScene");
    const std::string firstSession = Secure("SessionToken");
    const std::string userId = Secure("UserId");
    // Drops the first login's requests, so the list taken after the second login holds only what
    // the returning player sent.
    Server().TakeRequests();
    // The tickets are granted on the server, behind the game's back. The 4 read at the end can
    // therefore only have come with the second authentication.
    Server().Admin({"player", "grant", userId, "--tickets", "4"});

    Start(device);
    EXPECT_EQ(Game().TextOf("Canvas/Greeting"), "おかえりなさい、戻ってきた巫女さん");
    Game().Tap("StartButton");
    Game().Run(0.4f);
    // The account exists: the panel shows its name instead of a field whose text would be
    // thrown away.
    EXPECT_FALSE(Game().Active("UserNameField"));
    EXPECT_EQ(Game().TextOf("TermPanel/Frame/AccountName/Name"), "戻ってきた巫女");
    Game().Tap("ConsentButton");
    Game().Run(1.0f);
    EXPECT_EQ(Server().TakeRequests(), (Requests{"login/authentication"}));
    EXPECT_EQ(Game().Scene(), "GameScene");
    EXPECT_EQ(Secure("UserId"), userId);
    EXPECT_FALSE(Secure("SessionToken").empty());
    // The account stays the same while the session is replaced; a token left over from the first
    // login would pass the check for an empty value but fail this one.
    EXPECT_NE(Secure("SessionToken"), firstSession);
    EXPECT_EQ(engine::SecurePrefs::GetInt("Ticket"), 4);
}

TEST_F(LoginFlow, MaintenanceOnTheFirstCallShowsTheReturnPanelAndStoresNothing) {
    Server().Admin({"maintenance", "on"});
    Start(NewDevice());
    Game().ConsentAs("メンテ中の巫女");
    Game().Run(0.5f);
    // The login stops at the first refused call: neither createUser nor authentication follows.
    EXPECT_EQ(Server().TakeRequests(), (Requests{"login/registerLoginToken"}));
    EXPECT_TRUE(Game().Active("ReturnLoginPanel"));
    EXPECT_EQ(Game().TextOf("ReturnText"), "メンテナンス中です");
    EXPECT_TRUE(Secure("RegisterLoginToken").empty());
    EXPECT_TRUE(Game().Active("TermPanel"));
    // The busy overlay has to go away on failure too, not only after a completed login.
    EXPECT_FALSE(Game().Active("ActivityIndicatorBan"));
}

TEST_F(LoginFlow, ADroppedConnectionShowsTheCommunicationErrorAndStoresNothing) {
    // Without a key it goes over a connection of its own, which curl never resends on.
    Server().Admin({"fault", "set", "login/registerLoginToken", "drop"});
    Start(NewDevice());
    Game().ConsentAs("切れた巫女");
    Game().Run(0.5f);
    EXPECT_EQ(Server().TakeRequests(), (Requests{"login/registerLoginToken"}));
    EXPECT_TRUE(Game().Active("ErrorLog"));
    EXPECT_EQ(Game().TextOf("ErrorLogText"), kCommunicationError);
    EXPECT_TRUE(Secure("RegisterLoginToken").empty());
    EXPECT_EQ(Game().Scene(), "LoginScene");
    EXPECT_FALSE(Game().Active("ActivityIndicatorBan"));
}

// Each reply is stored as it arrives. When the third call fails, the UserId from the second is
// already kept and only the session token is absent.
TEST_F(LoginFlow, AServerErrorAfterRegistrationKeepsTheTokenForTheNextRun) {
    Server().Admin({"fault", "set", "login/authentication", "code", "1", "--count", "1"});
    Start(NewDevice());
    Game().ConsentAs("二度目の巫女");
    Game().Run(0.5f);
    EXPECT_EQ(Server().TakeRequests(), kFirstStart);
    EXPECT_EQ(Game().TextOf("ErrorLogText"), kCommunicationError);
    EXPECT_FALSE(Secure("UserId").empty());
    EXPECT_TRUE(Secure("SessionToken").empty());
    EXPECT_EQ(Game().Scene(), "LoginScene");
}

TEST_F(LoginFlow, DecliningClosesTheTermsPanelAndSendsNothing) {
    Start(NewDevice());
    Game().Tap("StartButton");
    Game().Run(0.4f);
    ASSERT_TRUE(Game().Active("TermPanel"));
    Game().Tap("NotConsentButton");
    Game().Run(0.4f);
    EXPECT_FALSE(Game().Active("TermPanel"));
    // Nothing was taken from the list since the start, so this also covers a request sent by
    // starting the game or by opening the panel.
    EXPECT_TRUE(Server().TakeRequests().empty());
    EXPECT_EQ(Game().Scene(), "LoginScene");
    EXPECT_TRUE(Secure("RegisterLoginToken").empty());
}

}  // namespace
}  // namespace shrine::test
