#pragma once
// A sound loaded into memory: 16-bit interleaved samples at the file's own rate.
// Backends convert to their device format themselves, so a clip never depends on
// an open sound device and headless runs load the same files.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    // Reads a WAV or an Ogg Vorbis file (the web build's sounds are compressed); the clip is
    // named after the file stem. Throws std::runtime_error naming the file when it cannot be
    // read or decoded.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path);
    // The file endings Load reads, in the order a lookup prefers them.
    static const std::vector<std::string>& FileExtensions();

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    const std::vector<std::int16_t>& Samples() const { return samples_; }
    std::size_t FrameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double Duration() const { return static_cast<double>(FrameCount()) / sampleRate_; }

  private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

// The sound files in their order. A file that fails to load is logged as an error and
// skipped, so one broken clip does not silence the rest.
std::vector<std::shared_ptr<const AudioClip>> LoadClips(
    const std::vector<std::filesystem::path>& files);
// Every sound file directly in dir, sorted by name, loaded as LoadClips does; a missing
// folder is logged and yields no clips.
std::vector<std::shared_ptr<const AudioClip>> LoadClipsInFolder(const std::filesystem::path& dir);

}  // namespace engine
