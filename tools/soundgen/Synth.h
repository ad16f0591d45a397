#pragma once
// Small synthesis kit for the generated clips. Everything is deterministic: noise comes
// from a seeded generator of our own, never from the standard library's engines.

#include <cstdint>
#include <vector>

namespace soundgen {

inline constexpr int kSampleRate = 22050;
using Buffer = std::vector<float>;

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
// A small room, run over the buffer twice so the tail of the end reaches the start.
void LoopingReverb(Buffer& buffer, float wet);

// Scales to the given peak, then fades the ends so the clip never starts or stops
// with a click. fadeIn/fadeOut in seconds; 0 leaves an end as it is (loops).
void Master(Buffer& buffer, float peak, double fadeIn, double fadeOut);

}  // namespace soundgen
