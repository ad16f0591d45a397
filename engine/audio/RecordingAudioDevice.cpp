#include "engine/audio/RecordingAudioDevice.h"

#include <stdexcept>
#include <utility>

namespace engine {

RecordingAudioDevice::RecordingAudioDevice(EngineClock clock) : clock_(std::move(clock)) {
    if (!clock_)
        throw std::invalid_argument("RecordingAudioDevice needs an engine clock");
}

VoiceId RecordingAudioDevice::Start(std::string_view source, std::shared_ptr<const AudioClip> clip,
                                    bool loop, float volume) {
    if (!clip)
        return 0;
    // Ended voices are forgotten here so long headless runs do not pile them up.
    double now = clock_();
    std::erase_if(voices_, [&](const auto& entry) { return entry.second.clock.Ended(now); });
    VoiceId id = nextId_++;
    VoiceClock clock(now, clip->Duration(), loop);
    auto [it, inserted] =
        voices_.emplace(id, Voice{std::string(source), std::move(clip), volume, clock});
    Record(AudioEventKind::Start, id, it->second);
    return id;
}

void RecordingAudioDevice::Pause(VoiceId voice) {
    Voice* v = Find(voice);
    if (v == nullptr || v->clock.Paused())
        return;
    v->clock.Pause(clock_());
    Record(AudioEventKind::Pause, voice, *v);
}

void RecordingAudioDevice::Resume(VoiceId voice) {
    Voice* v = Find(voice);
    if (v == nullptr || !v->clock.Paused())
        return;
    v->clock.Resume(clock_());
    Record(AudioEventKind::Resume, voice, *v);
}

void RecordingAudioDevice::Stop(VoiceId voice) {
    Voice* v = Find(voice);
    if (v == nullptr)
        return;
    Record(AudioEventKind::Stop, voice, *v);
    voices_.erase(voice);
}

void RecordingAudioDevice::SetVolume(VoiceId voice, float volume) {
    Voice* v = Find(voice);
    if (v == nullptr || v->volume == volume)
        return;
    v->volume = volume;
    Record(AudioEventKind::Volume, voice, *v);
}

bool RecordingAudioDevice::IsSounding(VoiceId voice) const {
    return Find(voice) != nullptr;
}

bool RecordingAudioDevice::IsPaused(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr && v->clock.Paused();
}

double RecordingAudioDevice::Position(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v == nullptr ? 0.0 : v->clock.Position(clock_());
}

std::vector<RecordedVoice> RecordingAudioDevice::Voices() const {
    std::vector<RecordedVoice> sounding;
    double now = clock_();
    for (const auto& [id, v] : voices_) {
        if (v.clock.Ended(now))
            continue;
        sounding.push_back({id, v.source, v.clip->Name(), v.volume, v.clock.Loop(),
                            v.clock.Paused(), v.clock.Position(now)});
    }
    return sounding;
}

const RecordingAudioDevice::Voice* RecordingAudioDevice::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.clock.Ended(clock_()))
        return nullptr;
    return &it->second;
}

RecordingAudioDevice::Voice* RecordingAudioDevice::Find(VoiceId voice) {
    return const_cast<Voice*>(std::as_const(*this).Find(voice));
}

void RecordingAudioDevice::Record(AudioEventKind kind, VoiceId id, const Voice& voice) {
    events_.push_back(
        {kind, id, voice.source, voice.clip->Name(), clock_(), voice.volume, voice.clock.Loop()});
}

}  // namespace engine
