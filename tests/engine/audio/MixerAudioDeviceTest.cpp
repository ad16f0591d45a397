// Real SDL_mixer, on SDL's dummy driver (set by CTest, and here for direct runs), which
// mixes in real time without a sound card.

#include "engine/audio/MixerAudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Makes a square wave in which 25 samples sit at -3000 and the next 25 at 3000. In mono the period
// is 50 samples, which at 22050 Hz is a 441 Hz tone.
std::shared_ptr<const AudioClip> ToneClip(const std::string& name, double seconds,
                                          int channels = 1) {
    const int rate = 22050;
    // The frame count is cut to a whole number before it is multiplied by the channels, so a
    // stereo clip never ends on half a frame: 2.0 s in stereo is 44100 * 2 = 88200 samples.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate) * channels);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i / 25) % 2 ? 3000 : -3000;
    return std::make_shared<const AudioClip>(name, rate, channels, std::move(samples));
}

class MixerAudioDeviceTest : public ::testing::Test {
  protected:
    // Runs before each test body and overwrites the variable, so a driver name set inside one test
    // does not carry over to the next.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    // The clock handed to the devices. The lambdas capture the fixture and read this field at each
    // call, so assigning to it moves playback time without waiting.
    double now = 0.0;
};

TEST_F(MixerAudioDeviceTest, OpensAndPlaysPausesResumesAndStopsAClip) {
    // Declared before its sources, so it is destroyed after them; the sources are built on a
    // reference to it.
    MixerAudioDevice device([this] { return now; });
    AudioSource bgm(device, "BGM");
    bgm.SetClip(ToneClip("nobara", 30.0));
    bgm.SetLoop(true);
    bgm.SetVolume(0.6f);
    bgm.Play();
    EXPECT_TRUE(bgm.IsPlaying());

    now = 1.5;
    EXPECT_DOUBLE_EQ(bgm.Time(), 1.5);
    bgm.Pause();
    EXPECT_FALSE(bgm.IsPlaying());
    bgm.UnPause();
    EXPECT_TRUE(bgm.IsPlaying());
    bgm.SetVolume(0.2f);
    bgm.Stop();
    EXPECT_FALSE(bgm.IsPlaying());
}

// The device runs at the rate the game's sounds are made at: the stereo music plays from
// its own samples, a mono effect is converted, and both sound together.
TEST_F(MixerAudioDeviceTest, OpensAtTheSoundsRateAndPlaysClipsInAndOutOfItsFormat) {
    MixerAudioDevice device([this] { return now; });
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // SDL_mixer returns 0 here when no device is open, and otherwise fills in the format it really
    // opened, which can differ from the one asked for.
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    EXPECT_EQ(rate, MixerAudioDevice::kFrequency);
    AudioSource bgm(device, "BGM"), se(device, "SE");
    bgm.SetClip(ToneClip("nobara", 2.0, 2));
    bgm.SetLoop(true);
    bgm.Play();
    se.PlayOneShot(ToneClip("coin04", 2.0));
    EXPECT_TRUE(bgm.IsPlaying());
    EXPECT_TRUE(se.IsPlaying());
    // The music started at 0 and lasts 2 s, so at 5.0 it has looped twice and stands 1.0 s into
    // the third pass.
    now = 5.0;
    EXPECT_TRUE(bgm.IsPlaying()) << "looping";
    EXPECT_DOUBLE_EQ(bgm.Time(), 1.0);
}

TEST_F(MixerAudioDeviceTest, ManyOverlappingOneShotsGetChannelsBeyondTheFirstPool) {
    MixerAudioDevice device([this] { return now; });
    AudioSource se(device, "SE");
    // Mixing goes on in real time, so the clip is long enough that no shot ends by itself while
    // the test is still starting others.
    auto clip = ToneClip("coin04", 20.0);
    // Eight more than the first pool holds. With none of the earlier shots finished, the device
    // has to add channels to play them all.
    const int wanted = MixerAudioDevice::kInitialChannels + 8;
    for (int i = 0; i < wanted; ++i)
        se.PlayOneShot(clip);
    EXPECT_GE(device.ChannelCount(), wanted);
    EXPECT_TRUE(se.IsPlaying());
    se.Stop();
    EXPECT_FALSE(se.IsPlaying());
}

TEST_F(MixerAudioDeviceTest, OnlyOneDeviceAtATime) {
    // Stays alive to the end of the test, so the construction below meets a device that is already
    // open.
    MixerAudioDevice device([this] { return now; });
    EXPECT_THROW(MixerAudioDevice([this] { return now; }), std::logic_error);
}

TEST_F(MixerAudioDeviceTest, AnUnopenableDeviceFallsBackToSilenceWithOneLine) {
    // Replaces the driver chosen in SetUp, before the device is opened, so that opening fails.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Has to exist before the device is opened, or the line written during the fallback would be
    // missed.
    LogCapture log;
    auto device = OpenAudioDevice(AudioBackend::Mixer, [this] { return now; });
    EXPECT_NE(dynamic_cast<RecordingAudioDevice*>(device.get()), nullptr);
    // Fatal on a wrong count, since the next check indexes the first line.
    ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("running silent")) << log.Joined();
}

TEST_F(MixerAudioDeviceTest, TheGameGetsRealSoundWhenTheDeviceOpens) {
    auto device = OpenAudioDevice(AudioBackend::Mixer, [this] { return now; });
    EXPECT_NE(dynamic_cast<MixerAudioDevice*>(device.get()), nullptr);
}

}  // namespace
}  // namespace engine
