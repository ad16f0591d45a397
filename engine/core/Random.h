#pragma once
// Seeded randomness that draws the same values on every standard library. The generator
// (mt19937) is fixed by the standard word for word; its distributions are not (libc++ and
// libstdc++ turn the same words into different numbers), so the mapping from words to
// ranges is our own.

#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
  public:
    explicit RandomSource(uint32_t seed) : generator_(seed) {}
    void Seed(uint32_t seed) { generator_.seed(seed); }
    // Uniform in [minInclusive, maxExclusive); min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive], in 2^24 even steps.
    float Range(float minInclusive, float maxInclusive);

  private:
    // Uniform in [0, bound), bound at most 2^32.
    uint32_t Below(uint64_t bound);

    std::mt19937 generator_;
};

// The game's one source of ordinary randomness; tests seed it.
class Random {
  public:
    static void Seed(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value() { return Range(0.0f, 1.0f); }
};

}  // namespace engine
