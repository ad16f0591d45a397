#pragma once
// The game's one source of ordinary randomness; tests seed it.

#include <cstdint>

namespace engine {

class Random {
  public:
    static void Seed(uint32_t seed);
    // Uniform in [minInclusive, maxExclusive); min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float Value() { return Range(0.0f, 1.0f); }
};

}  // namespace engine
