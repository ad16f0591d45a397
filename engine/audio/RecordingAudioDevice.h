#pragma once
// The silent backend: plays nothing and records every start, pause, resume, stop and
// volume change with the engine time. A clip that is not looping ends once its
// duration has passed on the engine clock, so headless runs see the same "is it
// still playing" answers as real sound would give.

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceTable.h"

namespace engine {

enum class AudioEventKind { Start, Pause, Resume, Stop, Volume };

struct AudioEvent {
    AudioEventKind kind;
    VoiceId voice;
    std::string source;
    std::string clip;
    double time;   // engine seconds
    float volume;  // the voice's volume after the event
    bool loop;
};

// A voice still sounding (playing or paused), as the recording sees it now.
struct RecordedVoice {
    VoiceId voice;
    std::string source;
    std::string clip;
    float volume;
    bool loop;
    bool paused;
    double position;
};

class RecordingAudioDevice final : public AudioDevice {
  public:
    explicit RecordingAudioDevice(EngineClock clock);

    VoiceId Start(std::string_view source, std::shared_ptr<const AudioClip> clip, bool loop,
                  float volume) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsSounding(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    double Position(VoiceId voice) const override;
    void HoldOutput(bool held) override;
    bool OutputHeld() const override { return held_; }

    const std::vector<AudioEvent>& Events() const { return events_; }
    std::vector<RecordedVoice> Voices() const;

  private:
    struct Playing {
        std::string source;
        std::shared_ptr<const AudioClip> clip;
        float volume;
    };
    using Voice = VoiceTable<Playing>::Voice;

    void Record(AudioEventKind kind, VoiceId id, const Voice& voice);

    EngineClock clock_;
    bool held_ = false;
    // A voice sounds until its clip has run out on the engine clock.
    VoiceTable<Playing> voices_;
    std::vector<AudioEvent> events_;
};

}  // namespace engine
