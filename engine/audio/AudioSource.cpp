/*
 * Tracks the voices one source has started on its device and applies volume, pause and stop to
 * them together. Play sets main_ and PlayOneShot adds to oneShots_, and Voices joins the two for
 * the calls that cover everything. Ids of ended voices may linger in both, which does no harm
 * because the device ignores them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

AudioSource::AudioSource(AudioDevice& device, std::string name)
    : device_(device), name_(std::move(name)) {}

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::SetVolume(float volume) {
    // The negated test also maps NaN to silence.
    volume_ = !(volume > 0.0f) ? 0.0f : std::min(volume, 1.0f);
    for (VoiceId voice : Voices())
        device_.SetVolume(voice, volume_);
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Error("audio: source " + name_ + " was told to play without a clip");
        return;
    }
    // Without this the old voice would play on with its id lost. On a first play main_ is 0, which
    // the device ignores.
    device_.Stop(main_);
    main_ = device_.Start(name_, clip_, loop_, volume_);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip) {
    if (!clip) {
        Log::Error("audio: source " + name_ + " was given no clip for a one-shot");
        return;
    }
    // Keeps the list from growing with every one-shot played; paused voices still count as
    // sounding and stay.
    ForgetEnded();
    if (VoiceId voice = device_.Start(name_, std::move(clip), false, volume_)) {
        oneShots_.push_back(voice);
    }
}

void AudioSource::Pause() {
    for (VoiceId voice : Voices())
        device_.Pause(voice);
}

void AudioSource::UnPause() {
    for (VoiceId voice : Voices())
        device_.Resume(voice);
}

void AudioSource::Stop() {
    for (VoiceId voice : Voices())
        device_.Stop(voice);
    main_ = 0;
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    auto voices = Voices();
    return std::any_of(voices.begin(), voices.end(), [&](VoiceId voice) {
        return device_.IsSounding(voice) && !device_.IsPaused(voice);
    });
}

double AudioSource::Time() const {
    return device_.Position(main_);
}

std::vector<VoiceId> AudioSource::Voices() const {
    std::vector<VoiceId> voices = oneShots_;
    if (main_ != 0)
        voices.push_back(main_);
    return voices;
}

void AudioSource::ForgetEnded() {
    std::erase_if(oneShots_, [&](VoiceId voice) { return !device_.IsSounding(voice); });
}

}  // namespace engine
