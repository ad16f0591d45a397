#pragma once
// The sound driver seam. A voice is one clip playing once or looping; sources
// (AudioSource) own their voices and drive them through this interface, so the
// per-source rules are written once and backends only start, pause and stop voices.
//
// Backends: MixerAudioDevice (SDL2_mixer, real sound) and RecordingAudioDevice
// (silent, records every change for tests and headless runs). OpenAudioDevice picks one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// Never reused within one device; 0 means "no voice".
using VoiceId = std::uint64_t;

// Engine time in seconds, supplied by the frame loop (a manual clock in tests).
using EngineClock = std::function<double()>;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    // source names the owner, for grouping and for the recording. volume is 0..1.
    // Returns 0 when the voice could not be started (the reason is logged).
    virtual VoiceId Start(std::string_view source, std::shared_ptr<const AudioClip> clip, bool loop,
                          float volume) = 0;
    // Each of these ignores a voice that has ended or was never started.
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;

    // Started and neither ended nor stopped; a paused voice is still sounding.
    virtual bool IsSounding(VoiceId voice) const = 0;
    virtual bool IsPaused(VoiceId voice) const = 0;
    // Seconds into the clip (wrapping when looping); 0 for an unknown voice.
    virtual double Position(VoiceId voice) const = 0;

    // Silences the whole output while the app is in the background, and lets it go on
    // after; each voice keeps its own pause, which this never touches.
    virtual void HoldOutput(bool held) = 0;
    virtual bool OutputHeld() const = 0;
};

}  // namespace engine
