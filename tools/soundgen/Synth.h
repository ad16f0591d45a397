#pragma once
// Small synthesis kit for the generated clips. Everything is deterministic: noise comes
// from a seeded generator of our own, never from the standard library's engines.

#include <cstdint>
#include <vector>

namespace soundgen {

inline constexpr int kSampleRate = 22050;
using Buffer = std::vector<float>;
using Channels = std::vector<Buffer>;  // one buffer per channel (mono or left, right)

// Where the clips are levelled to (integrated loudness, LUFS): every effect and voice
// alike, the music below them so it never covers a tap.
inline constexpr double kEffectLoudness = -16.0;
inline constexpr double kMusicLoudness = -20.0;
// No sample goes above -1 dBFS.
inline constexpr float kPeakCeiling = 0.891f;

class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    // Uniform in [0, 1).
    double Unit();
    // Uniform in [lo, hi].
    int Between(int lo, int hi);
    // Uniform in [-1, 1).
    float Noise() { return static_cast<float>(Unit() * 2.0 - 1.0); }

  private:
    std::uint64_t state_;
};

inline int Samples(double seconds) {
    return static_cast<int>(seconds * kSampleRate + 0.5);
}
double MidiToHz(double note);

// Adds note into out at offset; with wrap, what runs past the end continues at the
// start, which is how a looping piece stays seamless.
void MixInto(Buffer& out, const Buffer& note, int offset, float gain, bool wrap);
// The same into a stereo pair, placed by constant-power panning (-1 left .. 1 right).
void MixPanned(Channels& out, const Buffer& note, int offset, float gain, float pan, bool wrap);

// Two-pole resonator (band-pass) used for the wooden and breath colours.
class Resonator {
  public:
    Resonator(double frequency, double q);
    float Process(float x);

  private:
    double b0_, a1_, a2_;
    double y1_ = 0.0, y2_ = 0.0;
};

Buffer Koto(double frequency, double ringSeconds, std::uint64_t seed);
Buffer Shakuhachi(double frequency, double seconds, std::uint64_t seed);
// A struck metal bell: inharmonic partials, the higher ones dying faster.
Buffer Bell(double frequency, double seconds);
// A small room, run over the buffer twice so the tail of the end reaches the start.
// `seed` detunes the delay lines, so left and right get rooms of their own.
void LoopingReverb(Buffer& buffer, float wet, int seed);

// Levels the clip to `lufs` integrated loudness; samples that would pass kPeakCeiling are
// rounded off by a soft limiter (and the level measured again). Then fades the ends so
// the clip never starts or stops with a click. fadeIn/fadeOut in seconds; 0 leaves an
// end as it is (loops).
void Master(Channels& channels, double lufs, double fadeIn, double fadeOut);
void Master(Buffer& mono, double lufs, double fadeIn, double fadeOut);

}  // namespace soundgen
