/*
 * Runs the audio hub in steps of 1/60 s over small WAV files and checks what it starts, when, and
 * at what volume. The fixture installs a recording device before a hub exists; Hub() then adds the
 * component and runs one frame, by which time the default music has started. Calls such as PlaySE
 * and PlayBGM take effect as frames pass, so the tests advance the engine between a request and
 * its check. Results come from the recorded start events and from the hub's own sources and
 * dictionaries.
 */
#include "shell/AudioManager.h"

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class AudioHub : public ::testing::Test {
  protected:
    // The lambda merely stores this: the engine is declared after the recorder and does not exist
    // yet, so the clock must not be read before construction ends.
    AudioHub() : recorder([this] { return engine.GetTime().time; }) {
        fixture.WriteWav("Audio/BGM/nobara.wav", 30);
        fixture.WriteWav("Audio/BGM/matsuri.wav", 30);
        fixture.WriteWav("Audio/CV/n27.wav", 1);
        // The name 1 is used for a voice and for an effect; their lengths, 3 s and 0.2 s, tell
        // which one the hub took.
        fixture.WriteWav("Audio/CV/1.wav", 3);
        fixture.WriteWav("Audio/SE/1.wav", 0.2);
        fixture.WriteWav("Audio/SE/A.wav", 0.2);
        fixture.WriteWav("Audio/SE/B.wav", 0.2);
        engine::Audio::SetDevice(&recorder);
    }
    // This body runs before the members are destroyed, so the global device pointer never outlasts
    // the recorder.
    ~AudioHub() override { engine::Audio::SetDevice(nullptr); }

    AudioManager& Hub() {
        engine::GameObject& object = engine::CreateObject("Audio");
        auto& hub = object.AddComponent<AudioManager>();
        engine.Frame(kFrame);
        return hub;
    }
    std::vector<engine::AudioEvent> Starts(const std::string& clip) const {
        std::vector<engine::AudioEvent> found;
        for (const auto& e : recorder.Events()) {
            if (e.kind == engine::AudioEventKind::Start && e.clip == clip)
                found.push_back(e);
        }
        return found;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so 0.1 s gives 6 frames even when the float
        // quotient falls just below 6.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i)
            engine.Frame(kFrame);
    }

    ShellFixture fixture;
    // Declared before the engine: the hub's sources, in the engine's scene, go first.
    engine::RecordingAudioDevice recorder;
    engine::Engine engine;
};

TEST_F(AudioHub, AFreshInstallPlaysTheMusicAtItsDefaultVolumes) {
    AudioManager& hub = Hub();
    ASSERT_EQ(Starts("nobara").size(), 1u);
    EXPECT_FLOAT_EQ(hub.AttachBGMSource->Volume(), 0.6f);
    EXPECT_FLOAT_EQ(hub.AttachSESource->Volume(), 1.0f);
    hub.PlayBGM("nobara");
    Run(0.5f);
    EXPECT_EQ(Starts("nobara").size(), 1u) << "the same track again changes nothing";
    EXPECT_FALSE(hub._isFadeOut);
}

TEST_F(AudioHub, SwitchingTracksFadesOutThenStartsTheNextAtTheStoredVolume) {
    AudioManager& hub = Hub();
    hub.PlayBGM("matsuri", AudioManager::BGM_FADE_SPEED_RATE_HIGH);
    // Falling from 0.6 at 0.9 a second takes about 0.667 s: after 0.6 s some 0.06 is left and the
    // next track must still wait; 0.1 s more passes the end.
    Run(0.6f);
    EXPECT_TRUE(Starts("matsuri").empty());
    Run(0.1f);
    auto started = Starts("matsuri");
    ASSERT_EQ(started.size(), 1u);
    // Event times count from the engine's start, so the frame run by Hub() is added.
    EXPECT_NEAR(started[0].time, 0.6 / 0.9 + kFrame, 2 * kFrame);
    EXPECT_FLOAT_EQ(hub.AttachBGMSource->Volume(), 0.6f) << "no fade-in";
}

TEST_F(AudioHub, AVolumeChangeDuringAFadeContinuesFromIt) {
    AudioManager& hub = Hub();
    hub.FadeOutBGM(AudioManager::BGM_FADE_SPEED_RATE_HIGH);
    Run(0.1f);
    // The fade has brought 0.6 down to about 0.51; the change sets 0.2 and the fade goes on from
    // there, losing another 0.09 in the next 0.1 s.
    hub.ChangeVolumeBgm(0.2f);
    Run(0.1f);
    EXPECT_NEAR(hub.AttachBGMSource->Volume(), 0.2f - 0.09f, 0.02f);
    // The remaining 0.11 is gone within 0.3 s; the stopped source then returns to the stored 0.2,
    // ready for the next track.
    Run(0.3f);
    EXPECT_FALSE(hub._isFadeOut);
    EXPECT_FLOAT_EQ(hub.AttachBGMSource->Volume(), 0.2f);
    EXPECT_FALSE(hub.AttachBGMSource->IsPlaying());
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("BGM_VOLUME_KEY"), 0.2f);
    EXPECT_TRUE(engine::Store::Current().HasUnsavedChanges()) << "volume changes wait for a save";
}

TEST_F(AudioHub, PendingEffectsShareTheNameRequestedLast) {
    AudioManager& hub = Hub();
    // The hub keeps one pending name for both requests, so B replaces A: it plays on the next
    // frame, and again when A's 0.5 s delay runs out.
    hub.PlaySE("A", 0.5f);
    hub.PlaySE("B", 0);
    engine.Frame(kFrame);
    EXPECT_EQ(Starts("B").size(), 1u) << "a delay of 0 plays on the next frame";
    Run(0.6f);
    EXPECT_EQ(Starts("B").size(), 2u);
    EXPECT_TRUE(Starts("A").empty());
}

// The hub knows every clip by name from the start but reads a file only when it first
// plays: the music at once, a voice when it is asked for.
TEST_F(AudioHub, AClipIsReadWhenFirstPlayedAndThenPlays) {
    AudioManager& hub = Hub();
    EXPECT_TRUE(hub._bgmDic.at("nobara")->Loaded());
    EXPECT_FALSE(hub._bgmDic.at("matsuri")->Loaded());
    // Voices share _seDic with the effects.
    EXPECT_FALSE(hub._seDic.at("n27")->Loaded());
    hub.PlaySE("n27", 0);
    EXPECT_FALSE(hub._seDic.at("n27")->Loaded()) << "not before it plays";
    engine.Frame(kFrame);
    ASSERT_EQ(Starts("n27").size(), 1u);
    EXPECT_TRUE(hub._seDic.at("n27")->Loaded());
    EXPECT_NEAR(hub._seDic.at("n27")->Duration(), 1.0, 0.01);
    EXPECT_FALSE(hub._seDic.at("A")->Loaded()) << "the others still wait";
}

TEST_F(AudioHub, EffectsWinOverVoicesOfTheSameNameAndUnknownNamesAreLogged) {
    engine::LogCapture log;
    AudioManager& hub = Hub();
    EXPECT_NEAR(hub._seDic.at("1")->Duration(), 0.2, 0.01);
    hub.PlaySE("missing");
    hub.PlayBGM("missing");
    EXPECT_TRUE(log.Contains("missingという名前のSEがありません"));
    EXPECT_TRUE(log.Contains("missingという名前のBGMがありません"));
    EXPECT_TRUE(log.Contains("BGMのボリューム"));
}

TEST_F(AudioHub, AVoiceThatArrivesAfterTheHubWokePlays) {
    engine::LogCapture log;
    AudioManager& hub = Hub();
    // A miss must not be remembered or queued: the second request looks for the file again, and
    // exactly one start follows.
    hub.PlaySE("n46");
    EXPECT_TRUE(log.Contains("n46という名前のSEがありません"));
    fixture.WriteWav("Audio/CV/n46.wav", 0.5);  // fetched after the title showed
    hub.PlaySE("n46");
    engine.Frame(kFrame);
    ASSERT_EQ(Starts("n46").size(), 1u);
    EXPECT_NEAR(hub._seDic.at("n46")->Duration(), 0.5, 0.01);
}

TEST_F(AudioHub, ASecondHubRemovesItselfAndLoadsNothing) {
    AudioManager& first = Hub();
    engine::GameObject& other = engine::CreateObject("Audio2");
    // A Ref turns false once the component is destroyed, where a plain pointer would dangle. The
    // dictionaries are checked before the frame that removes it.
    engine::Ref<AudioManager> second(&other.AddComponent<AudioManager>());
    EXPECT_TRUE(second->_bgmDic.empty());
    engine.Frame(kFrame);
    EXPECT_FALSE(second);
    // Passing false lets the search find inactive objects, which this one now is.
    engine::GameObject* left = engine.FindByPathEnd("Audio2", false);
    ASSERT_NE(left, nullptr) << "only the component goes";
    EXPECT_FALSE(left->ActiveSelf()) << "its object is put away";
    EXPECT_EQ(AudioManager::Instance(), &first);
    EXPECT_EQ(Starts("nobara").size(), 1u);
}

}  // namespace
