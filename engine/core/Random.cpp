#include "engine/core/Random.h"

namespace engine {
namespace {

RandomSource& Shared() {
    static RandomSource source{std::random_device{}()};
    return source;
}

}  // namespace

// Rejection keeps every value equally likely: words from the incomplete last round of
// `bound` are drawn again.
uint32_t RandomSource::Below(uint64_t bound) {
    constexpr uint64_t kWords = uint64_t{1} << 32;
    const uint64_t usable = kWords - kWords % bound;
    uint64_t word = generator_();
    while (word >= usable)
        word = generator_();
    return static_cast<uint32_t>(word % bound);
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Below(span)));
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive)
        return minInclusive;
    // Drawing on the closed interval: a 24-bit step count whose top is reachable.
    constexpr uint32_t kSteps = 1u << 24;
    const uint32_t step = Below(uint64_t{kSteps} + 1);
    return minInclusive + (maxInclusive - minInclusive) * (static_cast<float>(step) / kSteps);
}

void Random::Seed(uint32_t seed) {
    Shared().Seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    return Shared().Range(minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return Shared().Range(minInclusive, maxInclusive);
}

}  // namespace engine
