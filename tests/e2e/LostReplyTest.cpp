// Replies lost after the reference server acted on a request, one tap each, as a player
// meets them: the server drops the connection without a reply (curl then sends the request
// again by itself on a new connection) or holds the reply past the game's timeout (the
// player tries again, perhaps after a restart). Nothing may move twice or get lost: the
// server's balances, what the game shows and what it stores must agree.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/store/SecurePrefs.h"
#include "engine/ui/ChildText.h"
#include "shell/DialogManager.h"
#include "tests/e2e/E2eFixture.h"

namespace shrine::test {
namespace {

constexpr const char* kCommunicationError = "通信エラー\n時間をあけて再度実行してください。";
// Longer than the game waits for a reply under ShortReplyTimeout.
const std::vector<std::string> kHeldPastTheTimeout{"delay", "15000"};
const std::vector<std::string> kDropped{"drop"};

class LostReply : public E2eTest {
  protected:
    const ShortReplyTimeout shortTimeout_;

    static std::string Unique(const std::string& name) {
        static int counter = 0;  // one server for the whole program
        return name + std::to_string(++counter);
    }
    // The next request to `endpoint` is acted on and its reply lost in this way.
    static void LoseNextReply(const std::string& endpoint, const std::vector<std::string>& how) {
        std::vector<std::string> args{"fault", "set", endpoint};
        args.insert(args.end(), how.begin(), how.end());
        args.insert(args.end(), {"--count", "1"});
        Server().Admin(args);
    }
    static bool LedgerAddsUp(const std::string& idOrName) {
        return PlayerShown(idOrName)["ledger"].ends_with(": matches the counters");
    }
    static int Count(const Requests& requests, const std::string& endpoint) {
        return static_cast<int>(std::count(requests.begin(), requests.end(), endpoint));
    }

    void NewPlayer(const std::string& name) {
        Start(NewDevice());
        Game().ConsentAs(name);
        Game().Run(1.0f);
        ASSERT_EQ(Game().Scene(), "GameScene");
        Server().TakeRequests();
    }
    void Go(const std::string& button, const std::string& scene) {
        Game().Tap(button);
        Game().Run(1.0f);
        ASSERT_EQ(Game().Scene(), scene);
    }
    bool ErrorShown() { return Game().Active("ErrorLog"); }
    void CloseError() {
        Game().Tap("ErrorCloseButton");
        Game().Run(0.5f);
    }
    std::string Info() { return Game().TextOf("InfoDialog/Frame/InfoDialogText"); }
    void CloseInfo() {
        Game().Tap("InfoCloseButton");
        Game().Run(0.4f);
    }
    engine::GameObject& Row(const std::string& container, const std::string& first) {
        for (const auto& row : Game().Find(container)->Children()) {
            if (!row->DestroyQueued() && engine::ChildText(*row, 0).text == first)
                return *row;
        }
        throw std::runtime_error("no row '" + first + "' in " + container);
    }
    std::string NameShownAtHome() { return Game().TextOf("StatusStrip/PlayerName/NameText"); }
};

// The issue that started this: a sign-up made on the server whose reply never came back
// left the device with a login token that "already has an account", refused ever after.
TEST_F(LostReply, ALostSignUpReplyStillEndsAtHomeWithTheName) {
    const struct {
        const char* what;
        std::vector<std::string> lost;
        bool restart;
        bool rename;
    } cases[] = {
        {"dropped: curl sends it again under its key", kDropped, false, false},
        {"held: the player consents again", kHeldPastTheTimeout, false, false},
        {"held: the game restarts, the same name", kHeldPastTheTimeout, true, false},
        {"held: the game restarts, another name", kHeldPastTheTimeout, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = Unique("迷子の巫女");
        const std::string finalName = c.rename ? Unique("改名した巫女") : name;
        LoseNextReply("login/createUser", c.lost);
        const auto device = NewDevice();
        Start(device);
        Game().ConsentAs(name);
        Game().Run(0.5f);
        if (c.lost == kHeldPastTheTimeout) {
            ASSERT_TRUE(ErrorShown());
            EXPECT_EQ(Game().TextOf("ErrorLogText"), kCommunicationError);
            EXPECT_TRUE(Secure("UserId").empty());
            EXPECT_FALSE(Secure("PendingSignUpKey").empty()) << "kept for the next try";
            if (c.restart) {
                Start(device);
                Game().ConsentAs(finalName);
            } else {
                CloseError();
                Game().Run(7.0f);  // the consent button's window
                Game().Tap("ConsentButton");
                Game().Run(0.1f);
            }
        }
        Game().Run(1.0f);
        const Requests requests = Server().TakeRequests();
        EXPECT_EQ(Count(requests, "login/createUser"), 2);
        EXPECT_EQ(Count(requests, "login/registerLoginToken"), 1);
        ASSERT_EQ(Game().Scene(), "GameScene");
        EXPECT_FALSE(ErrorShown());
        EXPECT_EQ(NameShownAtHome(), finalName + " さん");
        if (c.rename) {
            std::filesystem::create_directories(SHRINE_E2E_SCREENSHOTS);
            Game().App().Screenshot(std::string(SHRINE_E2E_SCREENSHOTS) +
                                    "/e2e_signup_recovered.png");
        }
        EXPECT_EQ(Secure("PendingSignUpKey"), "");
        // One account, under the name the player ended with.
        EXPECT_EQ(PlayerShown(finalName)["id"], Secure("UserId"));
        if (c.rename) {
            EXPECT_THROW(PlayerShown(name), std::runtime_error);
        }
    }
}

// An application whose reply was lost is charged once. Resent by curl under its key, it
// hears the first reply and says so; held past the timeout, the game says it could not
// tell, keeps its old total, and the next list load brings the server's.
TEST_F(LostReply, AnApplicationWhoseReplyIsLostIsChargedOnce) {
    const struct {
        const char* what;
        std::vector<std::string> lost;
        bool heard;
    } cases[] = {
        {"dropped", kDropped, true},
        {"held", kHeldPastTheTimeout, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = Unique("応募の巫女");
        NewPlayer(name);
        Server().Admin({"player", "grant", name, "--points", "120"});
        Go("PrizeButton", "PrizeScene");
        Manager::DialogManager::Instance()->TermsPanelSwitch();  // the first visit's terms
        Game().Run(0.5f);
        ASSERT_EQ(engine::SecurePrefs::GetInt("AllOmikujiPoint"), 120);

        LoseNextReply("prize/apply", c.lost);
        Game().Tap(Row("PrizeListContent", "神社オリジナル御守り"));  // 50 points a unit
        Game().Run(0.4f);
        Game().Tap("ApplyDialog/ApplyButton");
        Game().Run(0.5f);
        EXPECT_EQ(PlayerShown(name)["points"], "70");
        EXPECT_TRUE(LedgerAddsUp(name));
        if (c.heard) {
            EXPECT_EQ(Info(), "応募完了しました。");
            EXPECT_EQ(engine::SecurePrefs::GetInt("AllOmikujiPoint"), 70);
            CloseInfo();
            EXPECT_FALSE(Game().Active("ApplyDialog")) << "a done application closes its dialog";
        } else {
            EXPECT_TRUE(ErrorShown());
            EXPECT_EQ(Game().TextOf("ErrorLogText"), kCommunicationError);
            EXPECT_EQ(engine::SecurePrefs::GetInt("AllOmikujiPoint"), 120);
            CloseError();
            Game().Tap("ApplyDialog/CloseApplyViewButton");
            Game().Run(0.5f);
        }
        Go("BackButton", "GameScene");
        Go("PrizeButton", "PrizeScene");
        EXPECT_EQ(engine::SecurePrefs::GetInt("AllOmikujiPoint"), 70);
        EXPECT_EQ(engine::ChildText(Row("PrizeListContent", "神社オリジナル御守り"), 1).text,
                  "応募口数:1");
        EXPECT_EQ(Count(Server().TakeRequests(), "prize/apply"), c.heard ? 2 : 1);
    }
}

// A claim heard twice would be refused the second time as already made: the player would
// read "try again" about a claim that went through.
TEST_F(LostReply, AClaimWhoseReplyIsLostIsConfirmedOnce) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    Server().Admin({"clock", "set", std::to_string(now)});
    // A prize no other test here enters, so the one entrant wins.
    const std::string kPrize = "巫女さんアクリルスタンド";
    const std::string name = Unique("当選の巫女");
    NewPlayer(name);
    Server().Admin({"player", "grant", name, "--points", "30"});
    Go("PrizeButton", "PrizeScene");
    Manager::DialogManager::Instance()->TermsPanelSwitch();
    Game().Run(0.5f);
    Game().Tap(Row("PrizeListContent", kPrize));
    Game().Run(0.4f);
    Game().Tap("ApplyDialog/ApplyButton");
    Game().Run(0.5f);
    ASSERT_EQ(Info(), "応募完了しました。");
    CloseInfo();
    Go("BackButton", "GameScene");
    Server().Admin({"clock", "advance", "604800"});
    Server().Admin({"lottery", "run"});
    Go("LotteryResultButton", "LotteryResultScene");
    Server().TakeRequests();

    LoseNextReply("receive/entry", kDropped);
    Game().Tap(Row("Panel/EntryList/Content", kPrize));
    Game().Run(0.2f);
    Game().Type("EntryDialog/MailInputField", "miko@example.jp");
    Game().Tap("EntryDialog/EntryButton");
    Game().Run(0.5f);
    EXPECT_EQ(Info(), "申請完了しました。");
    EXPECT_EQ(Count(Server().TakeRequests(), "receive/entry"), 2);
    CloseInfo();
    EXPECT_FALSE(Game().Active("EntryDialog")) << "a done claim closes its form";
    Go("BackButton", "GameScene");
    Go("LotteryResultButton", "LotteryResultScene");
    EXPECT_EQ(engine::ChildText(Row("Panel/EntryList/Content", kPrize), 1).text, "申請済み");
    Server().Admin({"clock", "set", "off"});
}

// The ticket draw spends one ticket for one fortune.
TEST_F(LostReply, ADrawWhoseReplyIsLostSpendsOneTicket) {
    const std::string name = Unique("引く巫女");
    const auto device = NewDevice();
    Start(device);
    Game().ConsentAs(name);
    Game().Run(1.0f);
    Server().Admin({"player", "grant", name, "--tickets", "2"});
    // Back as a returning player, whose login brings the tickets and the draw button.
    Start(device);
    Game().Tap("StartButton");
    Game().Run(0.4f);
    Game().Tap("ConsentButton");
    Game().Run(1.0f);
    ASSERT_EQ(Game().Scene(), "GameScene");
    ASSERT_EQ(engine::SecurePrefs::GetInt("Ticket"), 2);
    Server().TakeRequests();

    LoseNextReply("fortune/draw/", kDropped);
    Game().Tap("TicketDrawButton");
    Game().Run(1.0f);
    EXPECT_EQ(Count(Server().TakeRequests(), "fortune/draw/"), 2);
    EXPECT_EQ(Game().Scene(), "OmikujiScene");
    auto player = PlayerShown(name);
    EXPECT_EQ(player["tickets"], "1");
    EXPECT_EQ(engine::SecurePrefs::GetInt("Ticket"), 1);
    EXPECT_EQ(player["points"], std::to_string(engine::SecurePrefs::GetInt("AllOmikujiPoint")));
    EXPECT_TRUE(LedgerAddsUp(name));
}

}  // namespace
}  // namespace shrine::test
