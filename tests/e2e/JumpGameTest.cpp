// The jump game against the reference server: from home, a flown run that passes gaps and
// takes coins, the crash, the result panel, the record in the server's ranking and the
// coins in the player's totals; a second run after an exchange whose reply was lost.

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
            << "crashed after " << TheCat().RunPoint << " gaps, " << TheCat().CoinPoint
            << " coins";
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

}  // namespace
}  // namespace shrine::test
