#include <cmath>
#include <numbers>

#include "SoundContent.h"

namespace soundgen {
namespace {

// One strike of the wooden clappers: a sharp click ringing in a few hard-wood modes.
Buffer ClapperStrike(double pitch, std::uint64_t seed) {
    Buffer out(static_cast<std::size_t>(Samples(0.12)));
    Rng rng(seed);
    Resonator modes[] = {{1150.0 * pitch, 14.0}, {1960.0 * pitch, 16.0}, {3300.0 * pitch, 12.0}};
    const float weights[] = {1.0f, 0.7f, 0.35f};
    const int burst = Samples(0.002);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float excite = static_cast<int>(i) < burst ? rng.Noise() : 0.0f;
        float sum = 0.0f;
        for (int m = 0; m < 3; ++m)
            sum += weights[m] * modes[m].Process(excite);
        const double t = static_cast<double>(i) / kSampleRate;
        out[i] = sum * static_cast<float>(std::exp(-t / 0.025));
    }
    return out;
}

Buffer Bell(double frequency, double seconds) {
    Buffer out(static_cast<std::size_t>(Samples(seconds)));
    // Struck-metal partial ratios, the higher ones dying faster.
    const double ratios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    const double amps[] = {1.0, 0.5, 0.45, 0.25, 0.15};
    for (int p = 0; p < 5; ++p) {
        const double f = frequency * ratios[p];
        if (f > kSampleRate * 0.45)
            continue;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            out[i] += static_cast<float>(amps[p] * std::exp(-t * (4.0 + 3.0 * p)) *
                                         std::sin(2.0 * std::numbers::pi * f * t));
        }
    }
    return out;
}

}  // namespace

Buffer Hyoushigi() {
    Buffer out(static_cast<std::size_t>(Samples(0.5)));
    MixInto(out, ClapperStrike(1.0, 11), 0, 1.0f, false);
    MixInto(out, ClapperStrike(1.04, 12), Samples(0.17), 0.85f, false);
    Master(out, 0.7f, 0.001, 0.05);
    return out;
}

Buffer CoinChime() {
    Buffer out(static_cast<std::size_t>(Samples(0.75)));
    MixInto(out, Bell(1760.0, 0.75), 0, 0.8f, false);
    MixInto(out, Bell(2637.0, 0.75 - 0.08), Samples(0.08), 1.0f, false);
    Master(out, 0.7f, 0.002, 0.08);
    return out;
}

Buffer Kick() {
    Buffer out(static_cast<std::size_t>(Samples(0.4)));
    Rng rng(21);
    Resonator thump(180.0, 1.5);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // A falling pitch and no bright attack make it dull rather than punchy.
        const double f = 45.0 + 90.0 * std::exp(-t / 0.04);
        phase += 2.0 * std::numbers::pi * f / kSampleRate;
        const double body = std::sin(phase) * std::exp(-t / 0.11);
        const double noise = thump.Process(rng.Noise()) * std::exp(-t / 0.015);
        out[i] = static_cast<float>(body + 0.5 * noise);
    }
    Master(out, 0.7f, 0.003, 0.06);
    return out;
}

Buffer Jump() {
    Buffer out(static_cast<std::size_t>(Samples(0.2)));
    Rng rng(31);
    Resonator breath(2400.0, 2.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // A quick upward sweep: the cat springs, it does not thump.
        const double f = 420.0 + 1100.0 * (1.0 - std::exp(-t / 0.05));
        phase += 2.0 * std::numbers::pi * f / kSampleRate;
        const double tone = std::sin(phase) + 0.25 * std::sin(2.0 * phase);
        const double air = breath.Process(rng.Noise()) * std::exp(-t / 0.03);
        out[i] = static_cast<float>((tone + 0.4 * air) * std::exp(-t / 0.07));
    }
    Master(out, 0.6f, 0.004, 0.05);
    return out;
}

}  // namespace soundgen
