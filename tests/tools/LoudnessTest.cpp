// The loudness meter against the figures the standard gives for a sine.

#include "tools/soundgen/Loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace soundgen {
namespace {

constexpr int kRate = 22050;

std::vector<float> Sine(double hz, double amplitude, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / kRate));
    return out;
}

// A full-scale 1 kHz sine in one channel reads -3.01 LKFS.
TEST(Loudness, ASineReadsWhatTheStandardSays) {
    const std::vector<std::vector<float>> mono{Sine(1000, 0.1, 3)};
    EXPECT_NEAR(IntegratedLoudness(mono, kRate), -23.01, 0.05);
    const std::vector<std::vector<float>> stereo{Sine(1000, 0.1, 3), Sine(1000, 0.1, 3)};
    EXPECT_NEAR(IntegratedLoudness(stereo, kRate), -20.0, 0.05);
}

TEST(Loudness, SilenceIsGatedOutAndBassCountsLess) {
    std::vector<float> tone = Sine(1000, 0.1, 3);
    tone.resize(tone.size() + 10 * kRate, 0.0f);
    // Only the blocks across the tone's end still count, a little quieter; the ten
    // seconds of silence would otherwise pull it down by 6 LU.
    EXPECT_NEAR(IntegratedLoudness(std::vector<std::vector<float>>{tone}, kRate), -23.01, 0.3);
    // The K-weighting's high-pass: 40 Hz reads well below 1 kHz at the same level.
    const double bass =
        IntegratedLoudness(std::vector<std::vector<float>>{Sine(40, 0.1, 3)}, kRate);
    EXPECT_LT(bass, -24.0);
    const std::vector<std::vector<float>> silent{std::vector<float>(kRate)};
    EXPECT_EQ(IntegratedLoudness(silent, kRate), -70.0);
}

// A click shorter than a block is measured over one block of 400 ms.
TEST(Loudness, AClipShorterThanABlockIsPaddedToOne) {
    std::vector<float> tone = Sine(1000, 0.1, 0.1);
    EXPECT_NEAR(IntegratedLoudness(std::vector<std::vector<float>>{tone}, kRate),
                -23.01 + 10 * std::log10(0.1 / 0.4), 0.1);
}

}  // namespace
}  // namespace soundgen
