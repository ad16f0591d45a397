#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
}  // namespace

void Random::Seed(uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive)
        return minInclusive;
    // Drawing on the closed interval: scale a 24-bit integer so the top is reachable.
    constexpr uint32_t kSteps = 1u << 24;
    uint32_t step = std::uniform_int_distribution<uint32_t>(0, kSteps)(Generator());
    return minInclusive + (maxInclusive - minInclusive) * (static_cast<float>(step) / kSteps);
}

}  // namespace engine
