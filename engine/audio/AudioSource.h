#pragma once
// What a component holds to make sound: a clip, a loop flag and a volume, plus any
// number of overlapping one-shots. The volume applies live to everything the source
// is playing, one-shots included. The device must outlive its sources.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioSource {
  public:
    // name identifies the source in the device's grouping and recordings ("BGM", "SE").
    AudioSource(AudioDevice& device, std::string name);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    const std::string& Name() const { return name_; }

    // A new clip or loop flag takes effect at the next Play.
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }

    // Clamped to 0..1.
    void SetVolume(float volume);
    float Volume() const { return volume_; }

    // Starts the source's clip from the beginning, replacing its previous play;
    // one-shots keep playing.
    void Play();
    // Plays clip once on top of whatever the source is playing.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip);
    // Pause and UnPause cover the clip and the one-shots; Stop ends them all.
    void Pause();
    void UnPause();
    void Stop();

    // Something on the source is audible now (paused sound is not).
    bool IsPlaying() const;
    // Seconds into the source's clip; 0 once it has ended or was stopped.
    double Time() const;

  private:
    std::vector<VoiceId> Voices() const;
    void ForgetEnded();

    AudioDevice& device_;
    std::string name_;
    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    VoiceId main_ = 0;
    std::vector<VoiceId> oneShots_;
};

}  // namespace engine
