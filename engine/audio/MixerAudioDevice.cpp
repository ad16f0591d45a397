/*
 * Plays clips on SDL_mixer channels and answers for them by voice id. Start gets a device-format
 * chunk from ChunkFor, puts it on a channel through PlayOnFreeChannel and files the channel number
 * with a VoiceClock in voices_; the other voice calls look the id up there. Whether a voice still
 * sounds is asked of the mixer, how far it has played of its clock. A hold of the whole output is
 * kept apart from the pauses of single voices, so releasing it wakes only voices that are not
 * paused themselves.
 */
#include "engine/audio/MixerAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/audio/ConvertPcm.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

bool deviceOpen = false;

// ALSA without a card prints a page of errors of its own before SDL moves on to the next
// driver; a machine without one is asked only for the sound servers. A page has one driver,
// the browser's, and no /proc to ask.
#ifndef __EMSCRIPTEN__
bool HasAlsaCard() {
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    return cards && std::getline(cards, first) && first.find("no soundcards") == std::string::npos;
}

// Has to run before SDL_InitSubSystem, which picks the driver. A driver already chosen through the
// hint is left alone.
void SkipAlsaWithoutACard() {
    if (!SDL_GetHint(SDL_HINT_AUDIODRIVER) && !HasAlsaCard())
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio,jack");
}
#else
void SkipAlsaWithoutACard() {}
#endif

// Volumes are clamped before scaling to the mixer's 0 to 128: 0.5 gives 64, 1.7 gives 128.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

MixerAudioDevice::MixerAudioDevice(EngineClock clock)
    : clock_(std::move(clock)),
      voices_([](const VoiceTable<Channel>::Voice& v) { return Mix_Playing(v.data.number) != 0; }) {
    if (!clock_)
        throw std::invalid_argument("MixerAudioDevice needs an engine clock");
    if (deviceOpen)
        throw std::logic_error("a MixerAudioDevice is already open");
    SkipAlsaWithoutACard();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("SDL audio init failed: ") + SDL_GetError());
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        std::string reason = Mix_GetError();
        // The destructor does not run for a constructor that throws, so the subsystem is given
        // back here. The reason is copied first because shutting down may replace SDL's error
        // text.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("Mix_OpenAudio failed: " + reason);
    }
    Mix_QuerySpec(&deviceFrequency_, &deviceFormat_, &deviceChannels_);
    channels_ = Mix_AllocateChannels(kInitialChannels);
    // Set last, so a failed attempt leaves it false and another can follow.
    deviceOpen = true;
}

MixerAudioDevice::~MixerAudioDevice() {
    // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
    // Mix_FreeChunk leaves the samples alone, since quick-loaded chunks do not own them; they go
    // with chunks_ afterwards.
    Mix_HaltChannel(-1);
    for (auto& [key, chunk] : chunks_)
        Mix_FreeChunk(chunk.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

VoiceId MixerAudioDevice::Start(std::string_view source, std::shared_ptr<const AudioClip> clip,
                                bool loop, float volume) {
    if (!clip)
        return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr)
        return 0;
    int channel = PlayOnFreeChannel(chunk, loop);
    if (channel < 0) {
        Log::Error("audio: no free channel for '" + clip->Name() + "' on " + std::string(source) +
                   ": " + Mix_GetError());
        return 0;
    }
    Mix_Volume(channel, MixerVolume(volume));
    if (held_)
        Mix_Pause(channel);
    // The mixer only hands out idle channels, so whatever voice had this one has ended.
    voices_.EraseIf([&](const auto& v) { return v.data.number == channel; });
    // With the old holder erased, a channel belongs to one voice at most. Left in, the old id
    // would count as sounding again once this clip played.
    return voices_.Add({channel}, VoiceClock(clock_(), clip->Duration(), loop));
}

void MixerAudioDevice::Pause(VoiceId voice) {
    if (auto* v = voices_.Pause(voice, clock_()))
        Mix_Pause(v->data.number);
}

void MixerAudioDevice::Resume(VoiceId voice) {
    // During a hold only the clock resumes; the channel waits for HoldOutput(false), which finds
    // the voice unpaused.
    if (auto* v = voices_.Resume(voice, clock_()); v && !held_)
        Mix_Resume(v->data.number);
}

void MixerAudioDevice::HoldOutput(bool held) {
    if (held == held_)
        return;
    held_ = held;
    if (held) {
        Mix_Pause(-1);
        return;
    }
    for (const auto& [id, v] : voices_.All()) {
        if (!v.clock.Paused())
            Mix_Resume(v.data.number);
    }
}

void MixerAudioDevice::Stop(VoiceId voice) {
    if (const auto* v = voices_.Find(voice))
        Mix_HaltChannel(v->data.number);
    voices_.Erase(voice);
}

void MixerAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (const auto* v = voices_.Find(voice))
        Mix_Volume(v->data.number, MixerVolume(volume));
}

bool MixerAudioDevice::IsSounding(VoiceId voice) const {
    return voices_.IsSounding(voice);
}

bool MixerAudioDevice::IsPaused(VoiceId voice) const {
    return voices_.IsPaused(voice);
}

double MixerAudioDevice::Position(VoiceId voice) const {
    return voices_.Position(voice, clock_());
}

// Chunks stay cached until the device closes. A failed load is not cached, so the next Start of
// that clip tries again.
Mix_Chunk* MixerAudioDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end())
        return it->second.chunk;
    if (clip->Samples().empty())
        return nullptr;
    const auto* samples = reinterpret_cast<const Uint8*>(clip->Samples().data());
    const size_t bytes = clip->Samples().size() * sizeof(std::int16_t);
    Chunk entry{clip, {}, nullptr};
    const PcmFormat own{AUDIO_S16SYS, clip->Channels(), clip->SampleRate()};
    const PcmFormat device{deviceFormat_, deviceChannels_, deviceFrequency_};
    // A clip in the device's format plays from its own samples (the mixer only reads them).
    if (own.format == device.format && own.channels == device.channels && own.rate == device.rate) {
        entry.chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(samples), static_cast<Uint32>(bytes));
        if (entry.chunk == nullptr) {
            Log::Error("audio: cannot load '" + clip->Name() + "': " + Mix_GetError());
            return nullptr;
        }
        return chunks_.emplace(clip.get(), std::move(entry)).first->second.chunk;
    }
    // Conversion rewrites the buffer and can change its length, so it works on a copy, and the
    // chunk takes pointer and size only afterwards.
    entry.data.assign(samples, samples + bytes);
    if (!ConvertPcm(entry.data, own, device)) {
        Log::Error("audio: cannot convert '" + clip->Name() + "': " + SDL_GetError());
        return nullptr;
    }
    entry.chunk = Mix_QuickLoad_RAW(entry.data.data(), static_cast<Uint32>(entry.data.size()));
    if (entry.chunk == nullptr) {
        Log::Error("audio: cannot load '" + clip->Name() + "': " + Mix_GetError());
        return nullptr;
    }
    // Moving the entry moves the vector's buffer, so the chunk's pointer stays valid.
    return chunks_.emplace(clip.get(), std::move(entry)).first->second.chunk;
}

int MixerAudioDevice::PlayOnFreeChannel(Mix_Chunk* chunk, bool loop) {
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // Many overlapping one-shots: widen the pool rather than drop the sound.
    while (channel < 0 && channels_ < kMaxChannels) {
        // Doubling from 32 gives 64, 128, then 256, with one more try after each step; a failure
        // at 256 is returned as a negative channel.
        channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMaxChannels));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    return channel;
}

}  // namespace engine
