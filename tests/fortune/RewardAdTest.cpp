// The rewarded-ad component over the SDK simulation: events come on the SDK's thread and
// are handed over in the next frame.

#include <gtest/gtest.h>

#include "engine/ads/VideoAdSdk.h"
#include "engine/core/Engine.h"
#include "fortune/RewardAdInitializer.h"

namespace {

using engine::ads::AdFailure;
using engine::ads::AdOutcome;

constexpr float kFrame = 1.0f / 60;

// Keeps one rewarded-ad component on the shared SDK, which is reset around each test so that no
// script is left over. Handlers run inside a frame, on the test's own thread, so plain integers
// are enough for the two counts.
class RewardAd : public testing::Test {
  protected:
    RewardAd() {
        sdk.Reset();
        Enter();
    }
    ~RewardAd() override { sdk.Reset(); }

    // The scene that carries the component, entered (again).
    void Enter() {
        // On the first entry there is nothing to destroy and only the frame runs. Later, that
        // frame lies between the end of the old component and the start of the new one.
        if (holder_)
            engine::Destroy(*holder_);
        engine.Frame(kFrame);
        holder_ = &engine::CreateObject("Ads");
        ads = &holder_->AddComponent<RewardAdInitializer>();
        Frame();
    }
    // Lets the SDK's events so far arrive, then runs a frame.
    void Frame() {
        sdk.WaitIdle();
        engine.Frame(kFrame);
    }
    // Applies to the next ad alone, so it has to be called before each ad that should not simply
    // finish. The reason counts only for a failed one.
    void Script(AdOutcome::Kind kind, AdFailure reason = AdFailure::Unknown) {
        sdk.ScriptOutcome({kind, reason});
    }

    engine::ads::VideoAdSdk& sdk = engine::ads::VideoAdSdk::Shared();
    engine::Engine engine;
    RewardAdInitializer* ads = nullptr;
    int rewards = 0, errors = 0;

  private:
    engine::GameObject* holder_ = nullptr;
};

TEST_F(RewardAd, AWatchedAdRewardsOnceInTheFrameAfterItFinished) {
    ads->SetErrorHandler([this] { ++errors; });
    ads->ShowAd([this] { ++rewards; });
    // The ad has finished here, but no frame has run. The reward must wait, so that game code is
    // called on the main thread only.
    sdk.WaitIdle();
    EXPECT_EQ(rewards, 0) << "never on the SDK's thread";
    Frame();
    EXPECT_EQ(rewards, 1);
    // A second frame shows that the finished ad was used up by the first one and does not reward
    // again.
    Frame();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(errors, 0);
}

TEST_F(RewardAd, TwoFinishedAdsBeforeAFrameGiveOneReward) {
    ads->ShowAd([this] { ++rewards; });
    // Lets the first ad finish before the second is shown. Both ends then wait for the same frame,
    // where they count as one pending reward and not as two.
    sdk.WaitIdle();
    ads->ShowAd([this] { ++rewards; });
    Frame();
    EXPECT_EQ(rewards, 1);
}

TEST_F(RewardAd, ASkippedAdGivesNothing) {
    Script(AdOutcome::Kind::Skipped);
    ads->SetErrorHandler([this] { ++errors; });
    ads->ShowAd([this] { ++rewards; });
    Frame();
    EXPECT_EQ(rewards + errors, 0);
}

TEST_F(RewardAd, EveryFailureReasonRunsTheErrorHandler) {
    ads->SetErrorHandler([this] { ++errors; });
    const AdFailure reasons[] = {AdFailure::Unknown,           AdFailure::NoAdInStock,
                                 AdFailure::NetworkConnection, AdFailure::NetworkClient,
                                 AdFailure::NetworkServer,     AdFailure::SdkError,
                                 AdFailure::DownloadCancelled, AdFailure::VideoPlayback};
    for (AdFailure reason : reasons) {
        Script(AdOutcome::Kind::Failed, reason);
        ads->ShowAd([this] { ++rewards; });
        // A frame for each failure keeps them apart, so eight reasons give eight errors. The
        // handler is set once and must survive every run.
        Frame();
    }
    EXPECT_EQ(errors, 8);
    EXPECT_EQ(rewards, 0);
}

TEST_F(RewardAd, AFailureBeforeAnyErrorHandlerLeavesNothingPending) {
    Script(AdOutcome::Kind::Failed, AdFailure::NetworkServer);
    ads->ShowAd([this] { ++rewards; });
    Frame();
    // Set only after the frame that dealt with the failure. The old failure must not be kept and
    // reported to a handler that came later.
    ads->SetErrorHandler([this] { ++errors; });
    Frame();
    EXPECT_EQ(errors, 0);
}

TEST_F(RewardAd, NoAdInStockKeepsTheEarlierRewardHandler) {
    ads->ShowAd([this] { ++rewards; });
    Frame();
    Script(AdOutcome::Kind::NoStock);
    // The 100 shows which handler runs. The final count of 2 means the first one ran twice; had
    // this one replaced it, the count would be 101.
    ads->ShowAd([this] { rewards += 100; });
    Frame();
    EXPECT_EQ(rewards, 1) << "nothing shown, nothing reported";
    // An ad that finishes now still rewards through the handler kept from before.
    sdk.Show(RewardAdInitializer::AdZoneId);
    Frame();
    EXPECT_EQ(rewards, 2);
}

TEST_F(RewardAd, ReenteringTheSceneListensOnceAgain) {
    EXPECT_EQ(sdk.ListenerCount(), 1u);
    // The old component must take its listener off when it is destroyed. Otherwise the count would
    // be 2, and the SDK would go on calling an object that no longer exists.
    Enter();
    EXPECT_EQ(sdk.ListenerCount(), 1u);
    ads->ShowAd([this] { ++rewards; });
    Frame();
    EXPECT_EQ(rewards, 1);
}

TEST(AdOutcome, ScriptNamesAndTheirOutcomes) {
    EXPECT_EQ(AdOutcome::Parse("finished")->kind, AdOutcome::Kind::Finished);
    EXPECT_EQ(AdOutcome::Parse("skipped")->kind, AdOutcome::Kind::Skipped);
    EXPECT_EQ(AdOutcome::Parse("no-stock")->kind, AdOutcome::Kind::NoStock);
    auto failed = AdOutcome::Parse("failed video-playback");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->kind, AdOutcome::Kind::Failed);
    EXPECT_EQ(failed->reason, AdFailure::VideoPlayback);
    // An unknown reason makes the whole text invalid and does not fall back to a failure with the
    // reason Unknown. The names are case-sensitive too, as the next line shows.
    EXPECT_FALSE(AdOutcome::Parse("failed nothing-like-it"));
    EXPECT_FALSE(AdOutcome::Parse("Finished"));
}

}  // namespace
