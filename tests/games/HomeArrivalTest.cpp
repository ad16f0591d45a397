// The home scene's arrival sends coins still waiting for their exchange, under the key
// they wait with; only an answer settles them. (That it shows nothing, the end-to-end run
// with the dialogs sees.)

#include <gtest/gtest.h>

#include "shell/store/PrefKeys.h"
#include "tests/games/JumpGameFixture.h"

namespace {

using HomeArrival = JumpGameTest;

// The rows run in order and share the stored coins: the 5 left by "lost again" are the ones
// "maintenance" sends, and "exchanged" then settles them. The last row starts with none and has to
// make its own. Both code 1 replies differ only in mainteFlg: true keeps the coins waiting, false
// drops them.
TEST_F(HomeArrival, WaitingCoinsGoOutUnderTheirKeyAndOnlyAnAnswerSettlesThem) {
    const struct {
        const char* outcome;
        shrine::test::ScriptedReply reply;
        int waitingAfter;
        int coinAfter;
    } cases[] = {
        {"lost again", Dropped(), 5, 0},
        {"maintenance", Reply(R"({"code":1,"args":{"version":"0.0.0","mainteFlg":true}})"), 5, 0},
        {"exchanged",
         Reply(R"({"code":0,"args":{"coin":5,"ticket":3,"version":"0.0.0","mainteFlg":false}})"), 0,
         5},
        {"refused for good", Reply(R"({"code":1,"args":{"version":"0.0.0","mainteFlg":false}})"), 0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        // Cleared so that the total checked below can come only from this row's reply.
        PrefKeys::Write(PrefKeys::Coin, 0);
        // A run whose exchange is dropped leaves 5 coins waiting under a new key.
        if (PrefKeys::Read(PrefKeys::PendingExchangeCoin) == 0) {
            server.QueueReply(Dropped());
            Course().SetPoint(0, 5);
            Frames(2);
        }
        ASSERT_EQ(PrefKeys::Read(PrefKeys::PendingExchangeCoin), 5);
        const std::string key = PrefKeys::Read(PrefKeys::PendingExchangeKey);
        const size_t before = Sent("fortune/exchange").size();

        // Queued before the scene loads, since the arrival itself sends the request.
        server.QueueReply(c.reply);
        app->GetEngine().LoadSceneNow("GameScene");
        Run(0.5f);
        const auto sent = Sent("fortune/exchange");
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(Field(sent.back(), "coin"), "5");
        EXPECT_EQ(Field(sent.back(), "idempotencyKey"), key);
        EXPECT_EQ(PrefKeys::Read(PrefKeys::PendingExchangeCoin), c.waitingAfter);
        EXPECT_EQ(PrefKeys::Read(PrefKeys::Coin), c.coinAfter);
        // The next row may need the course again to put coins aside.
        app->GetEngine().LoadSceneNow("JumpGameScene");
        Frames(2);
    }
}

TEST_F(HomeArrival, NothingWaitingSendsNothing) {
    app->GetEngine().LoadSceneNow("GameScene");
    Run(0.5f);
    EXPECT_TRUE(Sent("fortune/exchange").empty());
}

}  // namespace
