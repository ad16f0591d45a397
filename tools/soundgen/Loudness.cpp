/*
 * Reduces a clip to one loudness figure: each channel is filtered, cut into overlapping blocks
 * whose power is summed over the channels, and the blocks are averaged twice, the second time
 * behind a gate derived from the first average. Averages are taken on power; decibels serve only
 * for the gates and the result.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

constexpr double kAbsoluteGate = -70.0;
constexpr double kRelativeGate = -10.0;

// Second-order filter with coefficients already divided by a0. It remembers its last two inputs
// and outputs, so each channel needs fresh instances.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Process(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two K-weighting stages (a head-shaped high shelf, then the RLB high-pass), with
// the standard's analogue prototypes mapped to any sample rate.
std::vector<double> KWeighted(const std::vector<float>& in, int sampleRate) {
    const double shelfF0 = 1681.974450955533, shelfGainDb = 3.999843853973347,
                 shelfQ = 0.7071752369554196;
    // The tangent pre-warps the corner frequency, so the bilinear transform puts it in the right
    // place at any sample rate.
    double k = std::tan(std::numbers::pi * shelfF0 / sampleRate);
    const double vh = std::pow(10.0, shelfGainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / shelfQ + k * k;
    Biquad shelf{(vh + vb * k / shelfQ + k * k) / a0, 2.0 * (k * k - vh) / a0,
                 (vh - vb * k / shelfQ + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                 (1.0 - k / shelfQ + k * k) / a0};
    const double passF0 = 38.13547087602444, passQ = 0.5003270373238773;
    k = std::tan(std::numbers::pi * passF0 / sampleRate);
    a0 = 1.0 + k / passQ + k * k;
    // The numerator 1, -2, 1 sums to zero, so a constant offset in the samples adds nothing to the
    // loudness.
    Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / passQ + k * k) / a0};
    std::vector<double> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        out[i] = highPass.Process(shelf.Process(in[i]));
    return out;
}

// Minus infinity for zero power keeps digital silence below both gates and spares log10 a zero.
double ToLufs(double meanSquare) {
    return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : -HUGE_VAL;
}

}  // namespace

double IntegratedLoudness(std::span<const std::vector<float>> channels, int sampleRate) {
    const std::size_t block = static_cast<std::size_t>(0.4 * sampleRate);
    // At 22050 Hz a block is 8820 samples and a hop 2205.
    const std::size_t hop = block / 4;
    std::vector<std::vector<double>> weighted;
    for (const std::vector<float>& channel : channels) {
        std::vector<float> padded = channel;
        padded.resize(std::max(padded.size(), block), 0.0f);
        weighted.push_back(KWeighted(padded, sampleRate));
    }
    if (weighted.empty())
        return kAbsoluteGate;
    // Mean square per block, summed over the channels.
    std::vector<double> blocks;
    // The first channel's length stands for all, so the channels must be equally long. Samples
    // after the last full block, fewer than one hop, are not measured.
    for (std::size_t start = 0; start + block <= weighted[0].size(); start += hop) {
        double sum = 0;
        for (const auto& channel : weighted) {
            for (std::size_t i = start; i < start + block; ++i)
                sum += channel[i] * channel[i];
        }
        blocks.push_back(sum / static_cast<double>(block));
    }
    // Mean power of the blocks strictly above the gate, or 0 when none passes, which the caller
    // reads as silence.
    auto gatedMean = [&](double gate) {
        double sum = 0;
        int count = 0;
        for (double power : blocks) {
            if (ToLufs(power) > gate) {
                sum += power;
                ++count;
            }
        }
        return count > 0 ? sum / count : 0.0;
    };
    const double ungated = gatedMean(kAbsoluteGate);
    if (ungated <= 0)
        return kAbsoluteGate;
    // An ungated -20 puts the gate at -30; an ungated -65 would put it at -75, so the absolute
    // gate of -70 holds instead.
    const double gate = std::max(kAbsoluteGate, ToLufs(ungated) + kRelativeGate);
    const double loudness = ToLufs(gatedMean(gate));
    return std::max(loudness, kAbsoluteGate);
}

}  // namespace soundgen
