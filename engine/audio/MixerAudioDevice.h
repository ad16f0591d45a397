#pragma once
// Real sound through SDL2_mixer. Implements: voices on mixer channels (the pool grows
// when every channel is busy), per-voice volume, pause, resume, stop; clips converted
// once to the device format and kept for reuse, or played from their own samples when
// they are in it already. Positions come from the engine clock,
// since the mixer cannot report how far a chunk has played.
//
// SDL_mixer is process-wide: only one MixerAudioDevice may be open at a time.

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceTable.h"

namespace engine {

class MixerAudioDevice final : public AudioDevice {
  public:
    // The rate the game's sounds are made at: opened at it, the mixer converts none of them
    // (a minute of music took a good part of the start to convert) and holds no second
    // copy; the sound server resamples to the card as it plays.
    static constexpr int kFrequency = 22050;
    static constexpr int kInitialChannels = 32;
    static constexpr int kMaxChannels = 256;

    // Opens the sound device. Throws std::runtime_error with SDL's reason on failure.
    explicit MixerAudioDevice(EngineClock clock);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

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

    int ChannelCount() const { return channels_; }

  private:
    struct Chunk {
        std::shared_ptr<const AudioClip> clip;  // keeps the cache key's address alive
        std::vector<Uint8> data;  // converted samples, owned here; empty: the clip's own are played
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        int number;
    };

    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    int PlayOnFreeChannel(Mix_Chunk* chunk, bool loop);

    EngineClock clock_;
    bool held_ = false;
    int channels_ = 0;
    int deviceFrequency_ = 0;
    Uint16 deviceFormat_ = 0;
    int deviceChannels_ = 0;
    // A voice sounds while its channel still plays.
    VoiceTable<Channel> voices_;
    std::map<const AudioClip*, Chunk> chunks_;
};

}  // namespace engine
