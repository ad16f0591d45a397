// The simulated ad SDK: its events come on its own thread, in the order a real network
// sends them, and in a window its test ad plays until the viewer skips or closes it.

#include "engine/ads/VideoAdSdk.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/TestAdPlayer.h"
#include "engine/core/Engine.h"

namespace engine::ads {
namespace {

// The fixed time step of the windowed tests. Waiting is counted in frames of this length, not in
// real time, so the ad's timing does not depend on the machine's speed.
constexpr float kFrame = 1.0f / 60;

// Every event as one line, and whether each came on the test's own thread.
class Recorder {
  public:
    explicit Recorder(VideoAdSdk& sdk) : sdk_(sdk) {
        AdListener l;
        l.initialized = [this] { Note("initialized"); };
        l.changedCanShow = [this](const std::string& zone, bool can) {
            Note("canShow " + zone + (can ? " true" : " false"));
        };
        l.startAd = [this](const std::string& zone) { Note("start " + zone); };
        l.finishedAd = [this](const std::string& zone, int playtime, bool skipped,
                              const std::string&) {
            Note("finished " + zone + " " + std::to_string(playtime) + (skipped ? " skipped" : ""));
        };
        l.closedAd = [this](const std::string& zone) { Note("closed " + zone); };
        l.failed = [this](const std::optional<std::string>& zone, AdFailure reason) {
            Note("failed " + zone.value_or("null") + " " + std::string(NameOf(reason)));
        };
        // The callbacks hold this object's address, so the destructor must remove them again, and
        // the SDK has to outlive the recorder.
        id_ = sdk_.AddListener(std::move(l));
    }
    ~Recorder() { sdk_.RemoveListener(id_); }
    std::vector<std::string> Take() {
        // The wait must come before the lock. Note takes the same mutex on the SDK's thread, so
        // waiting for that thread while holding it would never end.
        sdk_.WaitIdle();
        std::lock_guard lock(mutex_);
        // Hands over the events and leaves the list empty, so every Take returns just what has
        // come since the one before.
        return std::exchange(events_, {});
    }
    bool AnyOnCallerThread() {
        std::lock_guard lock(mutex_);
        return onCaller_;
    }

  private:
    void Note(std::string line) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(line));
        // Once true it stays true, and Take does not reset it. One event on the wrong thread is
        // therefore still seen at the end of the test.
        onCaller_ = onCaller_ || std::this_thread::get_id() == caller_;
    }
    VideoAdSdk& sdk_;
    VideoAdSdk::ListenerId id_;
    std::mutex mutex_;
    std::vector<std::string> events_;
    // Set when the recorder is built, which happens on the test's own thread.
    std::thread::id caller_ = std::this_thread::get_id();
    bool onCaller_ = false;
};

using Lines = std::vector<std::string>;

TEST(VideoAdSdk, EventsComeFromItsOwnThreadInTheNetworksOrder) {
    VideoAdSdk sdk;
    Recorder events(sdk);
    EXPECT_FALSE(sdk.CanShow("z")) << "not started";
    sdk.Start("m");
    EXPECT_TRUE(sdk.CanShow("z"));
    sdk.Show("z");
    EXPECT_EQ(events.Take(), (Lines{"initialized", "canShow z false", "start z", "finished z 15",
                                    "closed z", "canShow z true"}));
    sdk.ScriptOutcome({AdOutcome::Kind::Skipped});
    sdk.Show("z");
    EXPECT_EQ(events.Take(), (Lines{"canShow z false", "start z", "finished z 5 skipped",
                                    "closed z", "canShow z true"}));
    sdk.ScriptOutcome({AdOutcome::Kind::Failed, AdFailure::DownloadCancelled});
    sdk.Show("z");
    // A failed show reports the failure and nothing else: no start, no close and no change of
    // canShow.
    EXPECT_EQ(events.Take(), (Lines{"failed z download-cancelled"}));
    sdk.ScriptOutcome({AdOutcome::Kind::NoStock});
    EXPECT_FALSE(sdk.CanShow("z"));
    EXPECT_TRUE(sdk.CanShow("z")) << "one query meets the empty stock";
    EXPECT_FALSE(events.AnyOnCallerThread());
}

TEST(VideoAdSdk, ARemovedListenerHearsNothingMore) {
    VideoAdSdk sdk;
    int heard = 0;
    AdListener listener;
    listener.initialized = [&heard] { ++heard; };
    auto id = sdk.AddListener(listener);
    sdk.Start("m");
    // Without this wait the listener could be removed before the first event reached it, and the
    // count would be 0 instead of 1.
    sdk.WaitIdle();
    sdk.RemoveListener(id);
    sdk.Start("m");
    sdk.WaitIdle();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(sdk.ListenerCount(), 0u);
}

class TestAd : public testing::Test {
  protected:
    TestAd() {
        // The player is installed before the SDK starts. Take then drops the events of the start,
        // so the tests' lists begin with their own Show.
        TestAdPlayer::Install(sdk);
        sdk.Start("m");
        events.Take();
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame. 0.1 s is 6 frames, but a quotient just under
        // 6 would be cut to 5 without it.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i)
            engine.Frame(kFrame);
    }
    TestAdPlayer* Player() { return engine.FindObjectOfType<TestAdPlayer>(); }
    bool Shown(const char* name) {
        // An object that does not exist counts as not shown, just like one that is inactive, so
        // this can be asked before the ad has built its buttons.
        GameObject* object = engine.FindByPathEnd(name, false);
        return object && object->ActiveInHierarchy();
    }

    Engine engine;
    VideoAdSdk sdk;
    // Declared after the SDK, so it is destroyed first and can still remove its listener.
    Recorder events{sdk};
};

TEST_F(TestAd, PlaysUntilTheViewerClosesItAndThenRewards) {
    sdk.Show("z");
    Run(0.1f);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(events.Take(), (Lines{"canShow z false", "start z"}));
    EXPECT_FALSE(sdk.CanShow("z")) << "one ad at a time";
    EXPECT_FALSE(Shown("SkipButton"));
    // The ad has now run about 2.6 s and may be skipped. After the next 3 s, at about 5.6 s, it
    // has played out and the close button has taken the skip button's place.
    Run(2.5f);
    EXPECT_TRUE(Shown("SkipButton"));
    EXPECT_FALSE(Shown("CloseButton"));
    Run(3.0f);
    EXPECT_FALSE(Shown("SkipButton"));
    ASSERT_TRUE(Shown("CloseButton"));
    Player()->Close();
    Run(0.1f);
    EXPECT_EQ(Player(), nullptr);
    // The playtime is 5 although the window stood open for longer: waiting for the viewer to close
    // it does not count.
    EXPECT_EQ(events.Take(), (Lines{"finished z 5", "closed z", "canShow z true"}));
}

TEST_F(TestAd, ASkipEndsItWithoutAReward) {
    sdk.Show("z");
    Run(2.5f);
    Player()->Skip();
    Run(0.1f);
    EXPECT_EQ(Player(), nullptr);
    // 2.5 s of play are reported as 2, in whole seconds.
    EXPECT_EQ(events.Take(), (Lines{"canShow z false", "start z", "finished z 2 skipped",
                                    "closed z", "canShow z true"}));
}

}  // namespace
}  // namespace engine::ads
