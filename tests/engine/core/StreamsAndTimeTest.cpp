/*
 * Checks the engine's time-driven pieces: streams and their subscriptions, frame hooks, a one-shot
 * timer, date text, the clock and seeded random numbers. Tests that need time to pass build their
 * own Engine and move it on by calling Frame with a step in seconds, so they don't wait for real
 * time. Clock and Random are driven through static calls instead, so their tests seed or reset
 * them explicitly.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Observable.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

TEST(Streams, ThrottleFirstTakesAClickOnlyAfterAQuietWindow) {
    Engine engine;
    Subject<> clicks;
    int taken = 0;
    auto subscription = clicks.AsObservable().ThrottleFirst(1.0f).Subscribe([&] { taken++; });
    clicks.OnNext();
    clicks.OnNext();
    EXPECT_EQ(taken, 1);
    for (int i = 0; i < 9; ++i)
        engine.Frame(0.1f);
    // The window runs from the last click taken, at 0 s. This refused click at 0.9 s must not
    // restart it, or the click at 1.0 s below would be refused too.
    clicks.OnNext();
    EXPECT_EQ(taken, 1) << "0.9 s later is still inside the window";
    engine.Frame(0.1f);
    clicks.OnNext();
    EXPECT_EQ(taken, 2);
}

TEST(Streams, SubscriptionsEndWithTheirObjectAndOnDispose) {
    Engine engine;
    Subject<int> values;
    GameObject& owner = CreateObject("Owner");
    int seen = 0;
    Subscription owned = values.AsObservable().Subscribe([&](int v) { seen += v; });
    owned.AddTo(owner);
    auto manual = values.AsObservable().Subscribe([&](int v) { seen += 100 * v; });
    // The weights show who received the value: 1 from the owned subscription plus 100 from the
    // manual one gives 101. After both have ended, a survivor would add its own weight again.
    values.OnNext(1);
    EXPECT_EQ(seen, 101);
    EXPECT_TRUE(owned.Active());
    manual.Dispose();
    EXPECT_FALSE(manual.Active());
    Destroy(owner);
    EXPECT_TRUE(owned.Active()) << "the owner goes at the end of the frame";
    engine.Frame(0.01f);
    EXPECT_FALSE(owned.Active());
    values.OnNext(1);
    EXPECT_EQ(seen, 101);
}

TEST(Streams, FrameHooksRunEachFrameUntilDisposed) {
    Engine engine;
    int kept = 0, ended = 0;
    engine.AddHook(FramePhase::Render, [&] { kept++; });
    Subscription hook = engine.AddHook(FramePhase::Render, [&] { ended++; });
    engine.Frame(0.01f);
    hook.Dispose();
    EXPECT_FALSE(hook.Active());
    engine.Frame(0.01f);
    engine.Frame(0.01f);
    EXPECT_EQ(kept, 3) << "a hook whose subscription is dropped runs on";
    EXPECT_EQ(ended, 1);
}

TEST(Streams, OneShotTimerFiresOnceAfterItsDelay) {
    Engine engine;
    int fired = 0;
    TimerAfter(0.6f).Subscribe([&] { fired++; });
    // 35 frames of 1/60 s reach about 0.58 s, just short of the delay. The 60 frames after them go
    // on to about 1.58 s, far enough for a repeating timer to fire again at 1.2 s.
    for (int i = 0; i < 35; ++i)
        engine.Frame(1.0f / 60);
    EXPECT_EQ(fired, 0);
    for (int i = 0; i < 60; ++i)
        engine.Frame(1.0f / 60);
    EXPECT_EQ(fired, 1);
}

TEST(Culture, JapaneseGeneralFormatRoundTrips) {
    DateTime t{2018, 3, 4, 2, 27, 52};
    // Month and day are padded to two digits, the hour is not.
    EXPECT_EQ(Culture::FormatGeneral(t), "2018/03/04 2:27:52");
    EXPECT_EQ(Culture::ParseGeneral("2018/03/04 2:27:52"), t);
    EXPECT_EQ(Culture::ParseGeneral("2026/12/24 23:59:00")->hour, 23);
    // February 30 and hour 25 have the right shape, so the parser has to check values as well as
    // separators.
    for (const char* bad :
         {"", "2018-03-04 2:27:52", "2018/02/30 1:00:00", "2018/03/04 25:00:00", "garbage"}) {
        EXPECT_FALSE(Culture::ParseGeneral(bad)) << bad;
    }
}

TEST(Clock, ASetLocalTimeAdvancesWithEngineTime) {
    Engine engine;
    Clock::SetUtcOffsetMinutes(9 * 60);
    // At nine hours ahead, 23:59 local is 14:59 UTC on the same day. The 61 one-second frames then
    // carry local time over midnight to 00:00:01 on the 25th.
    Clock::SetLocalNow({2026, 12, 24, 23, 59, 0});
    EXPECT_EQ(Clock::UtcNow(), (DateTime{2026, 12, 24, 14, 59, 0}));
    for (int i = 0; i < 61; ++i)
        engine.Frame(1.0f);
    EXPECT_EQ(Clock::LocalNow(), (DateTime{2026, 12, 25, 0, 0, 1}));
    Clock::Reset();
}

TEST(Clock, EpochConversionsAgree) {
    EXPECT_EQ((DateTime{1970, 1, 1, 0, 0, 0}).ToEpochSeconds(), 0);
    // A leap day in a century year: 11016 days of 86400 s plus 43200 s for noon.
    EXPECT_EQ((DateTime{2000, 2, 29, 12, 0, 0}).ToEpochSeconds(), 951825600);
    EXPECT_EQ(DateTime::FromEpochSeconds(951825600), (DateTime{2000, 2, 29, 12, 0, 0}));
}

TEST(Random, RangesRespectTheirBoundsAndSeeds) {
    Random::Seed(7);
    bool sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        int n = Random::Range(1, 47);
        ASSERT_GE(n, 1);
        ASSERT_LT(n, 47);
        float f = Random::Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        // The integer upper bound is exclusive, so 46 is the top value. With 46 possible values,
        // 2000 draws should hit it about 43 times.
        sawTop |= n == 46;
    }
    EXPECT_TRUE(sawTop);
    Random::Seed(3);
    int first = Random::Range(0, 1000);
    Random::Seed(3);
    EXPECT_EQ(Random::Range(0, 1000), first);
    EXPECT_EQ(Random::Range(5, 5), 5);
}

// The same seed draws the same game on every standard library: these are the values of
// our own mapping over mt19937, which libstdc++'s and libc++'s distributions (37 79 95 ...
// and 51 92 14 ... for the integers) would not give.
TEST(Random, ASeedDrawsTheseValuesEverywhere) {
    // The draws below continue one sequence, so adding, removing or reordering a call changes the
    // values after it.
    Random::Seed(42);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i)
        ints.push_back(Random::Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{42, 67, 76, 14, 26, 35}));
    // A whole number below 2^24 divided by 2^24 is exact in a float, so no tolerance is needed;
    // this one is about 0.2566.
    EXPECT_EQ(Random::Value(), 4304419.0f / (1 << 24));
    EXPECT_EQ(Random::Range(-1.0f, 1.0f), -1.0f + 2.0f * (13314940.0f / (1 << 24)));
    // The span from min to max is 4294967295, more than an int holds, so the mapping can't compute
    // it in int.
    EXPECT_EQ(Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()),
              -1477388698);
}

}  // namespace
}  // namespace engine
