#pragma once
// A sound: 16-bit interleaved samples at the file's own rate. Backends convert to their
// device format themselves, so a clip never depends on an open sound device and headless
// runs load the same files.
//
// A clip opened from a file reads it when its sound is first wanted (a play, its rate or
// its length): a game with a hundred voices holds only those it has played.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    // Reads a WAV or an Ogg Vorbis file now (the web build's sounds are compressed); the
    // clip is named after the file stem. Throws std::runtime_error naming the file when it
    // cannot be read or decoded.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path);
    // A sound file read when first wanted. One that cannot be read then is logged as an
    // error once and sounds as silence.
    static std::shared_ptr<const AudioClip> Open(const std::filesystem::path& path);
    // The file endings Load and Open read, in the order a lookup prefers them.
    static const std::vector<std::string>& FileExtensions();

    const std::string& Name() const { return name_; }
    int SampleRate() const { return Sound().rate; }
    int Channels() const { return Sound().channels; }
    const std::vector<std::int16_t>& Samples() const { return Sound().samples; }
    std::size_t FrameCount() const {
        return Samples().size() / static_cast<std::size_t>(Channels());
    }
    double Duration() const { return static_cast<double>(FrameCount()) / SampleRate(); }
    // Whether the samples are in memory.
    bool Loaded() const { return sound_.has_value(); }

  private:
    struct Pcm {
        int rate = 0;
        int channels = 0;
        std::vector<std::int16_t> samples;
    };
    AudioClip(std::string name, std::filesystem::path file);
    static Pcm Read(const std::filesystem::path& path);
    static Pcm ReadWav(const std::filesystem::path& path);
    static Pcm ReadOgg(const std::filesystem::path& path);
    const Pcm& Sound() const;

    std::string name_;
    std::filesystem::path file_;  // empty: made in memory
    mutable std::optional<Pcm> sound_;
};

// The sound files in their order, each read when first wanted (Open).
std::vector<std::shared_ptr<const AudioClip>> OpenClips(
    const std::vector<std::filesystem::path>& files);
// Every sound file directly in dir, sorted by name, as OpenClips opens them; a missing
// folder is logged and yields no clips.
std::vector<std::shared_ptr<const AudioClip>> OpenClipsInFolder(const std::filesystem::path& dir);

}  // namespace engine
