/*
 * Decodes WAV and Ogg Vorbis files into 16-bit interleaved samples and finds such files in a
 * folder. A clip either gets its samples at construction or keeps a path, which Sound reads on
 * first use, caching the outcome in sound_. Load decodes at once and lets the exception out; after
 * Open a failure shows up only in Sound, which logs it and puts silence in place. The folder
 * listing goes through Open, so it decodes nothing.
 */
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

// Frees SDL's buffer on every way out of ReadWav, throws included; SDL_FreeWAV accepts the null
// left by a failed load.
struct WavBuffer {
    Uint8* data = nullptr;
    Uint32 length = 0;
    ~WavBuffer() { SDL_FreeWAV(data); }
};

std::string LowerExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

bool IsSoundFile(const std::filesystem::path& path) {
    const auto& known = AudioClip::FileExtensions();
    return std::find(known.begin(), known.end(), LowerExtension(path)) != known.end();
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)), sound_(Pcm{sampleRate, channels, std::move(samples)}) {
    // Positive values matter beyond this point: FrameCount divides by the channels and Duration by
    // the rate.
    if (sampleRate <= 0 || channels <= 0) {
        throw std::invalid_argument("audio clip '" + name_ + "': bad format (" +
                                    std::to_string(sampleRate) + " Hz, " +
                                    std::to_string(channels) + " channels)");
    }
}

AudioClip::AudioClip(std::string name, std::filesystem::path file)
    : name_(std::move(name)), file_(std::move(file)) {}

AudioClip::Pcm AudioClip::ReadWav(const std::filesystem::path& path) {
    SDL_AudioSpec format{};
    WavBuffer wav;
    if (SDL_LoadWAV(path.string().c_str(), &format, &wav.data, &wav.length) == nullptr) {
        throw std::runtime_error("audio clip " + path.string() + ": " + SDL_GetError());
    }
    // A copy, because ConvertPcm resizes its buffer and SDL's own allocation cannot grow that way.
    std::vector<Uint8> bytes(wav.data, wav.data + wav.length);
    // Same rate and channels, only the sample format changes to 16-bit.
    if (!ConvertPcm(bytes, {format.format, format.channels, format.freq},
                    {AUDIO_S16SYS, format.channels, format.freq})) {
        throw std::runtime_error("audio clip " + path.string() + ": " + SDL_GetError());
    }
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    return {format.freq, format.channels, std::move(samples)};
}

AudioClip::Pcm AudioClip::ReadOgg(const std::filesystem::path& path) {
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    const int frames =
        stb_vorbis_decode_filename(path.string().c_str(), &channels, &rate, &decoded);
    // Takes ownership before the check, so the malloc'ed samples are freed when the throw below or
    // the copy into the vector leaves early.
    std::unique_ptr<short, decltype(&std::free)> owned(decoded, &std::free);
    if (frames < 0 || decoded == nullptr) {
        throw std::runtime_error("audio clip " + path.string() +
                                 ": not a readable Ogg Vorbis file");
    }
    // frames counts samples per channel, so 1000 stereo frames make 2000 values.
    return {rate, channels,
            std::vector<std::int16_t>(decoded, decoded + static_cast<size_t>(frames) * channels)};
}

AudioClip::Pcm AudioClip::Read(const std::filesystem::path& path) {
    // Whatever is not .ogg goes to the WAV reader, so a further entry in FileExtensions needs its
    // own branch here.
    return LowerExtension(path) == ".ogg" ? ReadOgg(path) : ReadWav(path);
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    Pcm pcm = Read(path);
    return std::make_shared<const AudioClip>(path.stem().string(), pcm.rate, pcm.channels,
                                             std::move(pcm.samples));
}

std::shared_ptr<const AudioClip> AudioClip::Open(const std::filesystem::path& path) {
    return std::shared_ptr<const AudioClip>(new AudioClip(path.stem().string(), path));
}

const std::vector<std::string>& AudioClip::FileExtensions() {
    static const std::vector<std::string> extensions{".ogg", ".wav"};
    return extensions;
}

const AudioClip::Pcm& AudioClip::Sound() const {
    if (!sound_) {
        try {
            sound_ = Read(file_);
        } catch (const std::exception& e) {
            Log::Error(std::string("audio: silent ") + e.what());
            // Storing a result on failure too is what keeps the file from being tried and logged
            // again. The nonzero rate and channel count let FrameCount and Duration divide and
            // come out as 0.
            sound_ = Pcm{22050, 1, {}};
        }
    }
    return *sound_;
}

std::vector<std::shared_ptr<const AudioClip>> OpenClips(
    const std::vector<std::filesystem::path>& files) {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (const auto& file : files)
        clips.push_back(AudioClip::Open(file));
    return clips;
}

std::vector<std::shared_ptr<const AudioClip>> OpenClipsInFolder(const std::filesystem::path& dir) {
    std::error_code error;
    // The error_code overload reports a missing folder through error instead of throwing.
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
    // Directory iteration has no specified order; sorting makes the clip order repeatable.
    std::sort(files.begin(), files.end());
    return OpenClips(files);
}

}  // namespace engine
