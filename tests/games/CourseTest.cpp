// The course: the wait for the first tap, the pairs and their coins, the scroll, the end
// and the report to the server.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/store/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "games/ExchangeOutbox.h"
#include "shell/store/PrefKeys.h"
#include "tests/games/JumpGameFixture.h"

namespace {

using CourseTest = JumpGameTest;

// Starts the course, then holds the cat still where no pillar reaches, so the course runs
// on without a crash.
void StartWithFrozenCat(JumpGameTest& t) {
    t.Tap();
    t.Body().SetKinematic(true);
    t.Body().SetVelocity({0, 0});
}

TEST_F(CourseTest, BeforeTheFirstTapNothingSpawnsAndTheCatHangsStill) {
    const engine::Vector3 start = Object("CharaObject").Position();
    Run(5);
    EXPECT_FALSE(Course().startFlg);
    EXPECT_EQ(Course().ObstacleCount, 0);
    EXPECT_TRUE(Object("obstacles_").Children().empty());
    EXPECT_EQ(Object("CharaObject").Position(), start);
    EXPECT_TRUE(Object("StartPanel").ActiveSelf());
}

TEST_F(CourseTest, TheFirstTapStartsTheCourseReleasesTheCatAndFadesTheStartPanel) {
    Tap();
    EXPECT_TRUE(Course().startFlg);
    EXPECT_FALSE(Body().IsKinematic());
    Run(0.2f);
    EXPECT_GT(Body().Velocity().y, 0);  // that tap was the first jump too
    EXPECT_LT(Object("StartPanel").GetComponent<engine::CanvasGroup>()->alpha, 1);
    Run(0.15f);
    EXPECT_FALSE(Object("StartPanel").ActiveSelf());
}

TEST_F(CourseTest, PairsComeEveryTimeOutOfPhysicsTimeWithTheirCoins) {
    StartWithFrozenCat(*this);
    const bool development = engine::Device::IsDevelopmentBuild();
    double lastSpawn = app->GetEngine().GetTime().time;
    for (int pair = 1; pair <= 10; ++pair) {
        ASSERT_TRUE(Until([&] { return Course().ObstacleCount >= pair; }, 120)) << pair;
        const double now = app->GetEngine().GetTime().time;
        // 1.5 s after the start or the last pair, give or take the frame and one step.
        EXPECT_NEAR(now - lastSpawn, 1.5, 0.04) << pair;
        lastSpawn = now;
        int fresh = 0;
        for (engine::GameObject* coin : OnCourse("Coin"))
            fresh += coin->Position().x > 3.0f ? 1 : 0;
        EXPECT_EQ(fresh, (pair % 5 == 0 ? 1 : 0) + (development ? 1 : 0)) << pair;
    }
}

TEST(CoinsOfPair, OneInEveryFifthPairAndOneMoreInEveryPairOfADevelopmentBuild) {
    const std::map<int, std::pair<int, int>> expected = {{1, {0, 1}}, {4, {0, 1}},  {5, {1, 2}},
                                                         {6, {0, 1}}, {10, {1, 2}}, {15, {1, 2}}};
    for (const auto& [pair, coins] : expected) {
        EXPECT_EQ(ObstacleManager::CoinsOfPair(pair, false), coins.first) << pair;
        EXPECT_EQ(ObstacleManager::CoinsOfPair(pair, true), coins.second) << pair;
    }
}

TEST_F(CourseTest, PairHeightsStayInTheirBoundsAndAddUpToTheTotal) {
    StartWithFrozenCat(*this);
    Course().timeOut = 0.01f;  // a pair every step
    float lowest = 100, highest = 0;
    for (int step = 0; step < 300; ++step) {
        Frames(1);
        const auto pillars = OnCourse("Untagged");
        // The newest pair is the last two pillars: upper, then lower.
        if (pillars.size() < 2)
            continue;
        const float upper =
            pillars[pillars.size() - 2]->GetComponent<engine::SpriteRenderer>()->Size().y;
        const float lower = pillars.back()->GetComponent<engine::SpriteRenderer>()->Size().y;
        ASSERT_NEAR(upper + lower, 11.5f, 1e-4);
        lowest = std::min(lowest, upper);
        highest = std::max(highest, upper);
    }
    EXPECT_GE(lowest, 3.0f);
    EXPECT_LE(highest, 7.5f);
    // Over some 250 pairs the range is well used.
    EXPECT_LT(lowest, 3.2f);
    EXPECT_GT(highest, 7.3f);
}

TEST_F(CourseTest, PillarsAreAsTallAsTheirCollidersAndLeaveTheCourseOnTheLeft) {
    StartWithFrozenCat(*this);
    Run(20);
    const auto pillars = OnCourse("Untagged");
    ASSERT_FALSE(pillars.empty());
    // Thirteen pairs were made; those that crossed the clean-up zone are gone.
    EXPECT_EQ(Course().ObstacleCount, 13);
    EXPECT_LE(pillars.size(), 6u);
    for (engine::GameObject* pillar : pillars) {
        EXPECT_GT(pillar->Position().x, -4.6f);
        EXPECT_EQ(pillar->GetComponent<engine::BoxCollider2D>()->Size(),
                  pillar->GetComponent<engine::SpriteRenderer>()->Size());
    }
}

TEST_F(CourseTest, AfterTheEndTheCourseStandsStillWhileTheStripsScrollOn) {
    StartWithFrozenCat(*this);
    Run(2);
    ASSERT_EQ(Course().ObstacleCount, 1);
    Course().GameEnd();
    std::vector<std::pair<engine::GameObject*, engine::Vector3>> placed;
    for (const auto& child : Object("obstacles_").Children())
        placed.emplace_back(child.get(), child->Position());
    const float sky = Object("SkyA").Position().x;
    Run(3);
    EXPECT_EQ(Course().ObstacleCount, 1);
    for (const auto& [object, at] : placed)
        EXPECT_EQ(object->Position(), at) << object->Name();
    EXPECT_NE(Object("SkyA").Position().x, sky);
}

// The record goes out only above the stored best; the server's answer is what is kept.
TEST_F(CourseTest, ARecordIsSentOnlyAboveTheStoredBestAndTheServersBestIsStored) {
    PrefKeys::Write(PrefKeys::MaxRunPoint, 3);
    Course().SetPoint(3, 0);
    Course().SetPoint(0, 0);
    Frames(2);
    EXPECT_TRUE(Sent("game/record").empty());

    server.QueueReply(
        Reply(R"({"code":0,"args":{"record":9,"version":"0.0.0","mainteFlg":false}})"));
    Course().SetPoint(4, 0);
    Frames(2);
    ASSERT_EQ(Sent("game/record").size(), 1u);
    EXPECT_EQ(Field(Sent("game/record")[0], "record"), "4");
    EXPECT_EQ(PrefKeys::Read(PrefKeys::MaxRunPoint), 9);
}

TEST_F(CourseTest, CoinsGoToTheExchangeAndItsTotalsAreStored) {
    Course().SetPoint(0, 0);
    Frames(2);
    EXPECT_TRUE(Sent("fortune/exchange").empty());

    server.QueueReply(
        Reply(R"({"code":0,"args":{"coin":2,"ticket":1,"version":"0.0.0","mainteFlg":false}})"));
    Course().SetPoint(0, 12);
    Frames(2);
    ASSERT_EQ(Sent("fortune/exchange").size(), 1u);
    const std::string sent = Sent("fortune/exchange")[0];
    EXPECT_EQ(Field(sent, "coin"), "12");
    EXPECT_EQ(Field(sent, "idempotencyKey").size(), 32u);
    EXPECT_EQ(PrefKeys::Read(PrefKeys::Coin), 2);
    EXPECT_EQ(PrefKeys::Read(PrefKeys::Ticket), 1);
    EXPECT_EQ(PrefKeys::Read(PrefKeys::PendingExchangeCoin), 0);
}

// A failed exchange keeps its coins on the device; the next one sends them with its own,
// under the same key, so a server that did count the first one counts only the new coins.
TEST_F(CourseTest, AFailedExchangesCoinsTravelWithTheNextUnderTheSameKey) {
    const std::map<std::string, shrine::test::ScriptedReply> failures = {
        {"dropped", Dropped()},
        {"unavailable",
         [] {
             shrine::test::ScriptedReply reply;
             reply.status = 503;
             return reply;
         }()},
        {"maintenance", Reply(R"({"code":1,"args":{"version":"0.0.0","mainteFlg":true}})")},
        {"session ended", Reply(R"({"code":2,"args":{"version":"0.0.0","mainteFlg":false}})")},
    };
    int coinsSoFar = 0;
    size_t requests = 0;
    for (const auto& [kind, failure] : failures) {
        server.QueueReply(failure);
        Course().SetPoint(0, 5);
        Frames(2);
        EXPECT_EQ(PrefKeys::Read(PrefKeys::PendingExchangeCoin), 5) << kind;
        EXPECT_EQ(PrefKeys::Read(PrefKeys::Coin), coinsSoFar) << kind;

        coinsSoFar += 1;
        server.QueueReply(Reply(R"({"code":0,"args":{"coin":)" + std::to_string(coinsSoFar) +
                                R"(,"ticket":0,"version":"0.0.0","mainteFlg":false}})"));
        Course().SetPoint(0, 7);
        Frames(2);
        const auto sent = Sent("fortune/exchange");
        ASSERT_EQ(sent.size(), requests + 2) << kind;
        EXPECT_EQ(Field(sent[requests], "coin"), "5") << kind;
        EXPECT_EQ(Field(sent[requests + 1], "coin"), "12") << kind;
        EXPECT_EQ(Field(sent[requests + 1], "idempotencyKey"),
                  Field(sent[requests], "idempotencyKey"))
            << kind;
        if (requests > 0) {
            EXPECT_NE(Field(sent[requests], "idempotencyKey"),
                      Field(sent[requests - 1], "idempotencyKey"))
                << kind;
        }
        EXPECT_EQ(PrefKeys::Read(PrefKeys::PendingExchangeCoin), 0) << kind;
        EXPECT_EQ(PrefKeys::Read(PrefKeys::Coin), coinsSoFar) << kind;
        requests += 2;
    }
}

// Over the coins one exchange may carry or the day's cap, the server refuses the total
// under that key every time: the refused coins go, and the next run's are not held back.
TEST_F(CourseTest, ATotalTheServerRefusesIsDroppedAndTheNextRunGoesUnderANewKey) {
    server.QueueReply(Reply(R"({"code":1,"args":{"version":"0.0.0","mainteFlg":false}})"));
    Course().SetPoint(0, 1500);
    Frames(2);
    EXPECT_EQ(PrefKeys::Read(PrefKeys::PendingExchangeCoin), 0);
    EXPECT_EQ(PrefKeys::Read(PrefKeys::PendingExchangeKey), "");

    server.QueueReply(
        Reply(R"({"code":0,"args":{"coin":7,"ticket":2,"version":"0.0.0","mainteFlg":false}})"));
    Course().SetPoint(0, 7);
    Frames(2);
    const auto sent = Sent("fortune/exchange");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Field(sent[1], "coin"), "7");
    EXPECT_NE(Field(sent[1], "idempotencyKey"), Field(sent[0], "idempotencyKey"));
    EXPECT_EQ(PrefKeys::Read(PrefKeys::Coin), 7);
    EXPECT_EQ(PrefKeys::Read(PrefKeys::Ticket), 2);
}

// The server forgets a key a day after it counted coins under it, so coins waiting under
// an older key may be counted already: past the outbox's limit they are not sent again.
TEST_F(CourseTest, CoinsWaitingUnderAKeyOlderThanTheServerKeepsKeysAreDropped) {
    const struct {
        const char* age;
        int64_t seconds;
        bool keptAndResent;
    } cases[] = {
        {"just under the limit", ExchangeOutbox::kKeyLifetimeSeconds - 60, true},
        {"just over the limit", ExchangeOutbox::kKeyLifetimeSeconds + 60, false},
        {"made 'tomorrow' (clock set back)", -ExchangeOutbox::kKeyLifetimeSeconds - 60, false},
    };
    const engine::DateTime start{2027, 1, 2, 9, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        engine::Clock::SetLocalNow(start);
        const size_t before = Sent("fortune/exchange").size();
        server.QueueReply(Dropped());
        Course().SetPoint(0, 5);
        Frames(2);
        ASSERT_EQ(PrefKeys::Read(PrefKeys::PendingExchangeCoin), 5);

        engine::Clock::SetLocalNow(
            engine::DateTime::FromEpochSeconds(start.ToEpochSeconds() + c.seconds));
        server.QueueReply(Reply(
            R"({"code":0,"args":{"coin":1,"ticket":0,"version":"0.0.0","mainteFlg":false}})"));
        Course().SetPoint(0, 3);
        Frames(2);
        const auto sent = Sent("fortune/exchange");
        ASSERT_EQ(sent.size(), before + 2);
        EXPECT_EQ(Field(sent.back(), "coin"), c.keptAndResent ? "8" : "3");
        EXPECT_EQ(Field(sent.back(), "idempotencyKey") == Field(sent[before], "idempotencyKey"),
                  c.keptAndResent);
        EXPECT_EQ(PrefKeys::Read(PrefKeys::PendingExchangeCoin), 0);
    }
    engine::Clock::Reset();
}

}  // namespace
