#include "engine/audio/AudioClip.h"

#include <SDL.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "engine/audio/ConvertPcm.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct WavBuffer {
    Uint8* data = nullptr;
    Uint32 length = 0;
    ~WavBuffer() { SDL_FreeWAV(data); }
};

std::string LowerExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

bool IsSoundFile(const std::filesystem::path& path) {
    const auto& known = AudioClip::FileExtensions();
    return std::find(known.begin(), known.end(), LowerExtension(path)) != known.end();
}

std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& path) {
    SDL_AudioSpec format{};
    WavBuffer wav;
    if (SDL_LoadWAV(path.string().c_str(), &format, &wav.data, &wav.length) == nullptr) {
        throw std::runtime_error("audio clip " + path.string() + ": " + SDL_GetError());
    }
    std::vector<Uint8> bytes(wav.data, wav.data + wav.length);
    // Same rate and channels, only the sample format changes to 16-bit.
    if (!ConvertPcm(bytes, {format.format, format.channels, format.freq},
                    {AUDIO_S16SYS, format.channels, format.freq})) {
        throw std::runtime_error("audio clip " + path.string() + ": " + SDL_GetError());
    }
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    return std::make_shared<const AudioClip>(path.stem().string(), format.freq, format.channels,
                                             std::move(samples));
}

std::shared_ptr<const AudioClip> LoadOgg(const std::filesystem::path& path) {
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_filename(path.string().c_str(), &channels, &rate, &decoded);
    std::unique_ptr<short, decltype(&std::free)> owned(decoded, &std::free);
    if (frames < 0 || decoded == nullptr) {
        throw std::runtime_error("audio clip " + path.string() + ": not a readable Ogg Vorbis file");
    }
    std::vector<std::int16_t> samples(decoded, decoded + static_cast<size_t>(frames) * channels);
    return std::make_shared<const AudioClip>(path.stem().string(), rate, channels,
                                             std::move(samples));
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)) {
    if (sampleRate_ <= 0 || channels_ <= 0) {
        throw std::invalid_argument("audio clip '" + name_ + "': bad format (" +
                                    std::to_string(sampleRate_) + " Hz, " +
                                    std::to_string(channels_) + " channels)");
    }
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    return LowerExtension(path) == ".ogg" ? LoadOgg(path) : LoadWav(path);
}

const std::vector<std::string>& AudioClip::FileExtensions() {
    static const std::vector<std::string> extensions{".ogg", ".wav"};
    return extensions;
}

std::vector<std::shared_ptr<const AudioClip>> LoadClips(
    const std::vector<std::filesystem::path>& files) {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (const auto& file : files) {
        try {
            clips.push_back(AudioClip::Load(file));
        } catch (const std::exception& e) {
            Log::Error(std::string("audio: skipped ") + e.what());
        }
    }
    return clips;
}

std::vector<std::shared_ptr<const AudioClip>> LoadClipsInFolder(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::directory_iterator it(dir, error);
    if (error) {
        Log::Error("audio: cannot read the clip folder " + dir.string() + ": " + error.message());
        return {};
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : it) {
        if (entry.is_regular_file() && IsSoundFile(entry.path()))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return LoadClips(files);
}

}  // namespace engine
