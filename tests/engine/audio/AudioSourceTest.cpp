/*
 * Drives audio sources against a recording device whose clock is a plain variable, so seconds pass
 * by assignment and nothing is really played. A source sends its clip and its one-shots to the
 * device as voices; the tests then compare the device's event log, which keeps history, with its
 * voice list, which holds what is still sounding. No update call is made between moving the clock
 * and asking, so expiry has to show in the queries themselves.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/OpenAudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// At 1000 Hz mono one sample is one millisecond, so 2.0 seconds gives 2000 zero samples and
// durations come out exact.
std::shared_ptr<const AudioClip> SilentClip(const std::string& name, double seconds) {
    const int rate = 1000;
    return std::make_shared<const AudioClip>(
        name, rate, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate)));
}

class AudioSourceTest : public ::testing::Test {
  protected:
    // Starts away from zero so that a position wrongly taken from the absolute clock, not from the
    // start of play, would show up.
    double now = 10.0;
    RecordingAudioDevice device{[this] { return now; }};

    // Returns copies in the order they were recorded, so back() on the result is the latest event
    // of that kind.
    std::vector<AudioEvent> EventsOf(AudioEventKind kind) const {
        std::vector<AudioEvent> matching;
        for (const auto& e : device.Events()) {
            if (e.kind == kind)
                matching.push_back(e);
        }
        return matching;
    }
};

TEST_F(AudioSourceTest, PlayRecordsClipSourceTimeAndVolumeAndEndsWithTheClip) {
    AudioSource bgm(device, "BGM");
    bgm.SetClip(SilentClip("nobara", 2.0));
    bgm.SetVolume(0.6f);
    now = 12.5;
    bgm.Play();

    auto starts = EventsOf(AudioEventKind::Start);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].clip, "nobara");
    EXPECT_EQ(starts[0].source, "BGM");
    EXPECT_DOUBLE_EQ(starts[0].time, 12.5);
    EXPECT_FLOAT_EQ(starts[0].volume, 0.6f);
    EXPECT_FALSE(starts[0].loop);

    now = 13.0;
    // Play began at 12.5, so the position is 13.0 - 12.5 = 0.5. At 14.5 the elapsed time equals
    // the 2.0 second length, which already counts as ended, and the position returns to 0.
    EXPECT_TRUE(bgm.IsPlaying());
    EXPECT_DOUBLE_EQ(bgm.Time(), 0.5);
    now = 14.5;  // exactly the clip's length
    EXPECT_FALSE(bgm.IsPlaying());
    EXPECT_DOUBLE_EQ(bgm.Time(), 0.0);
    EXPECT_TRUE(device.Voices().empty());
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlayingAndItsTimeWraps) {
    AudioSource bgm(device, "BGM");
    bgm.SetClip(SilentClip("nobara", 2.0));
    bgm.SetLoop(true);
    bgm.Play();
    now += 5.25;
    EXPECT_TRUE(bgm.IsPlaying());
    // Two full passes of 2.0 seconds are taken off: 5.25 - 4.0 = 1.25.
    EXPECT_NEAR(bgm.Time(), 1.25, 1e-9);
}

TEST_F(AudioSourceTest, PlayRestartsTheClipButLeavesOneShotsRunning) {
    AudioSource se(device, "SE");
    se.SetClip(SilentClip("a", 3.0));
    se.Play();
    se.PlayOneShot(SilentClip("b", 3.0));
    now += 1.0;
    se.Play();

    // Time follows the restarted clip, not the one-shot, which is 1.0 second in by now. The single
    // Stop belongs to the first run of "a"; the two voices left are the new "a" and the old "b".
    EXPECT_DOUBLE_EQ(se.Time(), 0.0);
    auto stops = EventsOf(AudioEventKind::Stop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].clip, "a");
    ASSERT_EQ(device.Voices().size(), 2u);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEachEndsOnItsOwn) {
    AudioSource se(device, "SE");
    se.PlayOneShot(SilentClip("coin04", 1.0));
    se.PlayOneShot(SilentClip("coin04", 1.0));
    now += 0.5;
    se.PlayOneShot(SilentClip("kick1", 1.0));
    EXPECT_EQ(device.Voices().size(), 3u);
    EXPECT_EQ(EventsOf(AudioEventKind::Start).size(), 3u);

    // The first pair is 1.1 seconds old and past its 1.0 second length; the kick, started 0.5
    // later, is at 0.6.
    now += 0.6;  // the first two have ended, the kick is halfway
    auto voices = device.Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, "kick1");
    EXPECT_TRUE(se.IsPlaying());
    now += 0.5;
    // The source has no clip of its own here, so IsPlaying must also count one-shots.
    EXPECT_FALSE(se.IsPlaying());
}

TEST_F(AudioSourceTest, VolumeAppliesLiveToTheClipAndToOneShotsAlreadyPlaying) {
    AudioSource se(device, "SE");
    se.SetClip(SilentClip("loop", 5.0));
    se.SetLoop(true);
    se.Play();
    se.PlayOneShot(SilentClip("n1", 5.0));
    se.SetVolume(0.3f);

    for (const auto& voice : device.Voices())
        EXPECT_FLOAT_EQ(voice.volume, 0.3f) << voice.clip;
    // One event for each voice that was sounding: the looping clip and "n1".
    EXPECT_EQ(EventsOf(AudioEventKind::Volume).size(), 2u);
    se.PlayOneShot(SilentClip("n2", 5.0));
    EXPECT_FLOAT_EQ(EventsOf(AudioEventKind::Start).back().volume, 0.3f);
}

TEST_F(AudioSourceTest, VolumeIsKeptWithinZeroToOne) {
    // NaN compares false with both bounds, so an ordinary clamp would let it through; the source
    // has to turn it into 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float given, kept;
    } cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {nan, 0.0f}, {0.0f, 0.0f}};
    AudioSource source(device, "SE");
    for (const auto& c : cases) {
        source.SetVolume(c.given);
        EXPECT_FLOAT_EQ(source.Volume(), c.kept) << "given " << c.given;
    }
}

TEST_F(AudioSourceTest, PauseFreezesEverythingAndUnPauseContinuesWhereItWas) {
    AudioSource se(device, "SE");
    se.SetClip(SilentClip("voice", 2.0));
    se.Play();
    se.PlayOneShot(SilentClip("chime", 1.0));
    now += 0.5;
    se.Pause();
    EXPECT_FALSE(se.IsPlaying());
    EXPECT_EQ(EventsOf(AudioEventKind::Pause).size(), 2u);

    now += 100.0;  // paused sound does not run out
    // The position holds at the 0.5 reached before the pause, and after UnPause it goes on from
    // there: 0.5 + 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(se.Time(), 0.5);
    se.Pause();  // already paused: nothing new recorded
    EXPECT_EQ(EventsOf(AudioEventKind::Pause).size(), 2u);
    se.UnPause();
    EXPECT_TRUE(se.IsPlaying());
    EXPECT_EQ(EventsOf(AudioEventKind::Resume).size(), 2u);
    now += 0.25;
    EXPECT_DOUBLE_EQ(se.Time(), 0.75);
    // Leaving out the pause, both voices have run 0.5 + 0.25 + 0.3 = 1.05 seconds, past the
    // chime's 1.0 but within the voice's 2.0.
    now += 0.3;  // the chime had 0.5 s left
    ASSERT_EQ(device.Voices().size(), 1u);
    EXPECT_EQ(device.Voices()[0].clip, "voice");
}

TEST_F(AudioSourceTest, StopEndsTheClipAndItsOneShotsForGood) {
    AudioSource se(device, "SE");
    AudioSource bgm(device, "BGM");
    bgm.SetClip(SilentClip("nobara", 30.0));
    bgm.Play();
    se.SetClip(SilentClip("voice", 2.0));
    se.Play();
    se.PlayOneShot(SilentClip("chime", 1.0));
    // Stopping from the paused state is the harder case: the voices must be dropped, not merely
    // held, or the UnPause below would bring them back.
    se.Pause();
    se.Stop();

    EXPECT_FALSE(se.IsPlaying());
    EXPECT_EQ(EventsOf(AudioEventKind::Stop).size(), 2u);
    se.UnPause();
    EXPECT_TRUE(EventsOf(AudioEventKind::Resume).empty());
    // Another source is untouched.
    ASSERT_EQ(device.Voices().size(), 1u);
    EXPECT_EQ(device.Voices()[0].source, "BGM");
    EXPECT_TRUE(bgm.IsPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipIsLoggedAndIgnored) {
    LogCapture log;
    AudioSource se(device, "SE");
    se.Play();
    se.PlayOneShot(nullptr);
    EXPECT_TRUE(device.Events().empty());
    // One line from Play with no clip set and one from the null one-shot, each naming the source.
    EXPECT_EQ(log.Count("source SE"), 2u) << log.Joined();
}

// The inner scope ends the source while the device lives on, so the device can still be asked what
// was stopped.
TEST_F(AudioSourceTest, DestroyingASourceSilencesIt) {
    {
        AudioSource se(device, "SE");
        se.PlayOneShot(SilentClip("chime", 1.0));
    }
    EXPECT_TRUE(device.Voices().empty());
    EXPECT_EQ(EventsOf(AudioEventKind::Stop).size(), 1u);
}

TEST(OpenAudioDeviceTest, HeadlessRunsGetTheRecordingBackend) {
    double now = 0.0;
    auto device = OpenAudioDevice(AudioBackend::Recording, [&] { return now; });
    EXPECT_NE(dynamic_cast<RecordingAudioDevice*>(device.get()), nullptr);
}

}  // namespace
}  // namespace engine
