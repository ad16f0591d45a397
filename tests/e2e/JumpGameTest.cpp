// The jump game against the reference server: from home, a flown run that passes gaps and
// takes coins, the crash, the result panel, the record in the server's ranking and the
// coins in the player's totals; a second run after an exchange whose reply was lost; a run
// whose record and exchange replies are both lost.

#include <gtest/gtest.h>

#include <algorithm>

#include "api/Commons/Api/RankingApi.h"
#include "engine/core/Random.h"
#include "engine/store/SecurePrefs.h"
#include "games/Cat.h"
#include "tests/e2e/E2eFixture.h"
#include "tests/games/JumpPilot.h"

namespace shrine::test {
namespace {

class JumpGame : public E2eTest {
  protected:
    Cat& TheCat() { return *Game().Find("CharaObject")->GetComponent<Cat>(); }
    void Shot(const std::string& name) {
        std::filesystem::create_directories(SHRINE_E2E_JUMP_SCREENSHOTS);
        Game().App().Screenshot(std::string(SHRINE_E2E_JUMP_SCREENSHOTS) + "/" + name);
    }
    // Flies through at least `gaps` gaps taking at least `coins` coins, then lets the cat
    // fall; returns what the run reported.
    std::pair<int, int> PlayRun(int gaps, int coins, const char* flightShot = nullptr) {
        JumpPilot pilot(Game().App());
        pilot.Tap();
        EXPECT_TRUE(pilot.Fly(1)) << "crashed before the first gap";
        if (flightShot)
            Shot(flightShot);
        EXPECT_TRUE(pilot.Fly(gaps - 1, coins, 120))
            << "crashed after " << TheCat().RunPoint << " gaps, " << TheCat().CoinPoint << " coins";
        Game().Run(3);  // no more taps: the cat falls to the ground
        EXPECT_TRUE(Game().Active("ResultPanel"));
        return {TheCat().RunPoint, TheCat().CoinPoint};
    }
    Contract::RankingData Ranking() {
        auto& api = Game().Find("ObstacleManager")->AddComponent<Commons::Api::RankingApi>();
        auto call = api.Execute();
        Game().Run(0.1f);
        EXPECT_TRUE(call.IsCompleted() && !call.IsFaulted());
        return api.Data;
    }
};

TEST_F(JumpGame, ARunFromHomeIsRankedAndItsCoinsCountedOnceEvenAfterALostReply) {
    engine::Random::Seed(2026);
    static int run = 0;  // names are unique on the one server of a repeated test program
    const std::string name = "跳ねる猫" + std::to_string(++run);
    Start(NewDevice());
    Game().ConsentAs(name);
    Game().Run(1.0f);
    ASSERT_EQ(Game().Scene(), "GameScene");
    Game().Tap("JumpGameButton");
    Game().Run(1.0f);
    ASSERT_EQ(Game().Scene(), "JumpGameScene");
    Shot("jump_start.png");
    Server().TakeRequests();

    // The first run's exchange is counted by the server, but its reply is lost.
    Server().Admin({"fault", "set", "fortune/exchange", "drop"});
    const auto [firstGaps, firstCoins] = PlayRun(3, 1, "jump_flight.png");
    Shot("jump_lost_reply.png");
    EXPECT_EQ(Game().TextOf("ResultPanel/Frame/DistanceText"), std::to_string(firstGaps));
    EXPECT_EQ(Game().TextOf("ResultPanel/Frame/CoinText"), std::to_string(firstCoins) + "枚");
    EXPECT_EQ(Game().TextOf("ResultPanel/Frame/BestText"), std::to_string(firstGaps));
    // libcurl sends a request again by itself when a reused connection dies before the
    // reply; the key makes that repeat harmless too.
    Requests requests = Server().TakeRequests();
    std::sort(requests.begin(), requests.end());
    requests.erase(std::unique(requests.begin(), requests.end()), requests.end());
    EXPECT_EQ(requests, (Requests{"fortune/exchange", "game/record"}));
    EXPECT_EQ(engine::SecurePrefs::GetInt("MaxRunPoint"), firstGaps);
    EXPECT_EQ(engine::SecurePrefs::GetInt("Coin"), 0);  // no reply, nothing stored
    EXPECT_EQ(engine::SecurePrefs::GetInt("PendingExchangeCoin"), firstCoins);
    Game().Tap("ErrorCloseButton");
    Game().Run(0.5f);
    Server().Admin({"fault", "clear", "all"});

    // Play again: the second exchange carries both runs' coins, and the server counts the
    // first run's once.
    Game().Tap("RetryButton");
    Game().Run(1.0f);
    ASSERT_EQ(Game().Scene(), "JumpGameScene");
    const auto [secondGaps, secondCoins] = PlayRun(1, 1);
    Shot("jump_result.png");
    const int total = firstCoins + secondCoins;
    EXPECT_EQ(engine::SecurePrefs::GetInt("Coin"), total % 10);
    EXPECT_EQ(engine::SecurePrefs::GetInt("Ticket"), total / 10);
    EXPECT_EQ(engine::SecurePrefs::GetInt("PendingExchangeCoin"), 0);
    const int best = std::max(firstGaps, secondGaps);
    EXPECT_EQ(Game().TextOf("ResultPanel/Frame/BestText"), std::to_string(best));

    const Contract::RankingData ranking = Ranking();
    ASSERT_EQ(ranking.args.userRanking.size(), 1u);
    EXPECT_EQ(ranking.args.userRanking[0].name, name);
    EXPECT_EQ(ranking.args.userRanking[0].record, best);

    Game().Tap("HomeButton");
    Game().Run(1.0f);
    EXPECT_EQ(Game().Scene(), "GameScene");
}

// Replies lost after the server counted a run. Dropped, curl sends the record and the
// exchange again under their keys; held past the game's timeout, the exchange fails, its
// coins wait, and the home scene's arrival sends them again under the same key, quietly.
// Either way the server counts each once and the game ends with the server's figures.
TEST_F(JumpGame, ARunWhoseRepliesAreLostIsCountedOnceAndSettledByArrivingHome) {
    const struct {
        const char* what;
        std::vector<std::string> lose;
        std::vector<const char*> endpoints;
        bool errorShown;
    } cases[] = {
        {"dropped", {"drop"}, {"game/record", "fortune/exchange"}, false},
        {"held", {"delay", "15000"}, {"fortune/exchange"}, true},
    };
    const ShortReplyTimeout shortTimeout;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Random::Seed(77);
        static int run = 0;
        const std::string name = "迷う猫" + std::to_string(++run);
        Start(NewDevice());
        Game().ConsentAs(name);
        Game().Run(1.0f);
        Game().Tap("JumpGameButton");
        Game().Run(1.0f);
        ASSERT_EQ(Game().Scene(), "JumpGameScene");
        for (const char* endpoint : c.endpoints) {
            std::vector<std::string> fault{"fault", "set", endpoint};
            fault.insert(fault.end(), c.lose.begin(), c.lose.end());
            fault.insert(fault.end(), {"--count", "1"});
            Server().Admin(fault);
        }

        const auto [gaps, coins] = PlayRun(2, 1);
        EXPECT_EQ(Game().Active("ErrorLog"), c.errorShown);
        EXPECT_EQ(engine::SecurePrefs::GetInt("PendingExchangeCoin"), c.errorShown ? coins : 0);
        if (c.errorShown) {
            Game().Tap("ErrorCloseButton");
            Game().Run(0.5f);
        }
        Server().TakeRequests();
        Game().Tap("HomeButton");
        Game().Run(1.0f);
        ASSERT_EQ(Game().Scene(), "GameScene");
        const Requests atHome = Server().TakeRequests();
        EXPECT_EQ(std::count(atHome.begin(), atHome.end(), "fortune/exchange"),
                  c.errorShown ? 1 : 0);
        EXPECT_FALSE(Game().Active("ErrorLog"));
        EXPECT_EQ(engine::SecurePrefs::GetInt("PendingExchangeCoin"), 0);
        EXPECT_EQ(engine::SecurePrefs::GetInt("Coin"), coins % 10);
        EXPECT_EQ(engine::SecurePrefs::GetInt("Ticket"), coins / 10);
        EXPECT_EQ(engine::SecurePrefs::GetInt("MaxRunPoint"), gaps);

        auto player = PlayerShown(name);
        EXPECT_EQ(player["coins"], std::to_string(coins % 10));
        EXPECT_EQ(player["tickets"], std::to_string(coins / 10));
        EXPECT_EQ(player["record"], std::to_string(gaps));
        EXPECT_TRUE(player["ledger"].ends_with(": matches the counters")) << player["ledger"];
    }
}

}  // namespace
}  // namespace shrine::test
