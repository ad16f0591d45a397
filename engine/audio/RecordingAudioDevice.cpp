/*
 * Keeps the voices a real device would be playing and logs what is done to them, without making a
 * sound. Pause, Resume, Stop and SetVolume look the voice up in voices_ and reach Record only if
 * they change something, so calls on ended or unknown ids leave no event. The engine clock decides
 * both when a voice ends and where it stands.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include <stdexcept>
#include <utility>

namespace engine {

RecordingAudioDevice::RecordingAudioDevice(EngineClock clock)
    : clock_(std::move(clock)),
      voices_([this](const Voice& v) { return !v.clock.Ended(clock_()); }) {
    if (!clock_)
        throw std::invalid_argument("RecordingAudioDevice needs an engine clock");
}

VoiceId RecordingAudioDevice::Start(std::string_view source, std::shared_ptr<const AudioClip> clip,
                                    bool loop, float volume) {
    if (!clip)
        return 0;
    // Ended voices are forgotten here so long headless runs do not pile them up.
    double now = clock_();
    voices_.EraseIf([&](const Voice& v) { return v.clock.Ended(now); });
    // The duration is read here because the next line moves the clip away.
    VoiceClock clock(now, clip->Duration(), loop);
    VoiceId id = voices_.Add({std::string(source), std::move(clip), volume}, clock);
    Record(AudioEventKind::Start, id, voices_.All().at(id));  // even a clip of no length
    return id;
}

void RecordingAudioDevice::Pause(VoiceId voice) {
    if (const Voice* v = voices_.Pause(voice, clock_()))
        Record(AudioEventKind::Pause, voice, *v);
}

void RecordingAudioDevice::Resume(VoiceId voice) {
    if (const Voice* v = voices_.Resume(voice, clock_()))
        Record(AudioEventKind::Resume, voice, *v);
}

void RecordingAudioDevice::Stop(VoiceId voice) {
    const Voice* v = voices_.Find(voice);
    if (v == nullptr)
        return;
    // Logged before the erase, since v points into the table.
    Record(AudioEventKind::Stop, voice, *v);
    voices_.Erase(voice);
}

void RecordingAudioDevice::SetVolume(VoiceId voice, float volume) {
    Voice* v = voices_.Find(voice);
    // Setting the volume a voice already has leaves no event.
    if (v == nullptr || v->data.volume == volume)
        return;
    v->data.volume = volume;
    Record(AudioEventKind::Volume, voice, *v);
}

bool RecordingAudioDevice::IsSounding(VoiceId voice) const {
    return voices_.IsSounding(voice);
}

bool RecordingAudioDevice::IsPaused(VoiceId voice) const {
    return voices_.IsPaused(voice);
}

double RecordingAudioDevice::Position(VoiceId voice) const {
    return voices_.Position(voice, clock_());
}

std::vector<RecordedVoice> RecordingAudioDevice::Voices() const {
    std::vector<RecordedVoice> sounding;
    double now = clock_();
    for (const auto& [id, v] : voices_.All()) {
        if (v.clock.Ended(now))
            continue;
        sounding.push_back({id, v.data.source, v.data.clip->Name(), v.data.volume, v.clock.Loop(),
                            v.clock.Paused(), v.clock.Position(now)});
    }
    return sounding;
}

void RecordingAudioDevice::Record(AudioEventKind kind, VoiceId id, const Voice& voice) {
    // Names are copied, so events outlast their voices. SetVolume stores the new value before
    // calling, which makes the logged volume the one after the change.
    events_.push_back({kind, id, voice.data.source, voice.data.clip->Name(), clock_(),
                       voice.data.volume, voice.clock.Loop()});
}

void RecordingAudioDevice::HoldOutput(bool held) {
    // Only the flag changes: voices run on by the clock and no event is logged.
    held_ = held;
}

}  // namespace engine
