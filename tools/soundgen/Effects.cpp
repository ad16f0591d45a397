#include <cmath>
#include <numbers>

#include "SoundContent.h"

namespace soundgen {
namespace {

// One strike of the wooden clappers: a sharp crack ringing in a few hard-wood modes.
Buffer ClapperStrike(double pitch, std::uint64_t seed) {
    Buffer out(static_cast<std::size_t>(Samples(0.3)));
    Rng rng(seed);
    Resonator modes[] = {{1150.0 * pitch, 22.0}, {1960.0 * pitch, 24.0}, {3300.0 * pitch, 16.0}};
    const float weights[] = {1.0f, 0.7f, 0.35f};
    const int burst = Samples(0.002);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float excite = static_cast<int>(i) < burst ? rng.Noise() : 0.0f;
        float sum = 0.0f;
        for (int m = 0; m < 3; ++m)
            sum += weights[m] * modes[m].Process(excite);
        const double t = static_cast<double>(i) / kSampleRate;
        // The crack itself, then the wood's ring.
        const double click = static_cast<int>(i) < burst ? 0.6 * excite : 0.0;
        out[i] = static_cast<float>((sum + click) * std::exp(-t / 0.08));
    }
    return out;
}

}  // namespace

// The answering strike is a little softer, so the first is the clip's loudest moment.
Buffer Hyoushigi() {
    Buffer out(static_cast<std::size_t>(Samples(0.6)));
    MixInto(out, ClapperStrike(1.0, 11), 0, 1.0f, false);
    MixInto(out, ClapperStrike(1.04, 12), Samples(0.17), 0.75f, false);
    Master(out, kEffectLoudness, 0.0005, 0.05);
    return out;
}

// Two bells struck together, the bright one on top: the hit is the first sample.
Buffer CoinChime() {
    Buffer out(static_cast<std::size_t>(Samples(0.75)));
    MixInto(out, Bell(2637.0, 0.75), 0, 1.0f, false);
    MixInto(out, Bell(1760.0, 0.75), 0, 0.6f, false);
    MixInto(out, Bell(3520.0, 0.3), Samples(0.05), 0.25f, false);
    Master(out, kEffectLoudness, 0.001, 0.08);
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
    Master(out, kEffectLoudness, 0.002, 0.06);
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
    Master(out, kEffectLoudness, 0.004, 0.05);
    return out;
}

}  // namespace soundgen
