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

// One bamboo stick knocking against the box's wall: short and hollow.
Buffer StickKnock(double pitch, std::uint64_t seed) {
    Buffer out(static_cast<std::size_t>(Samples(0.08)));
    Rng rng(seed);
    Resonator hollow(900.0 * pitch, 9.0), bright(2600.0 * pitch, 12.0);
    const int burst = Samples(0.0015);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float excite = static_cast<int>(i) < burst ? rng.Noise() : 0.0f;
        const double t = static_cast<double>(i) / kSampleRate;
        out[i] = static_cast<float>((hollow.Process(excite) + 0.5 * bright.Process(excite)) *
                                    std::exp(-t / 0.02));
    }
    return out;
}

// The box's own wood answering a swing: a low, dull knock.
Buffer BoxThud(std::uint64_t seed) {
    Buffer out(static_cast<std::size_t>(Samples(0.2)));
    Rng rng(seed);
    Resonator body(210.0, 3.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        out[i] = static_cast<float>(body.Process(rng.Noise()) * std::exp(-t / 0.03));
    }
    return out;
}

}  // namespace

// Sticks rattle in a heavy box: each swing throws a cluster of knocks against the wall and
// the box's wood thumps under them, the swings dying away as the shake does.
Buffer KujiShake() {
    Buffer out(static_cast<std::size_t>(Samples(0.8)));
    Rng rng(41);
    const int swings = 5;
    for (int s = 0; s < swings; ++s) {
        const double at = s * 0.13;
        const float strength = s == 0 ? 1.0f : 0.6f - 0.1f * static_cast<float>(s);
        MixInto(out, BoxThud(50 + s), Samples(at + 0.01), 0.3f * strength, false);
        // Each swing opens on its hardest knock; the rest scatter after it.
        MixInto(out, StickKnock(1.0, 59 + s * 10), Samples(at), 1.2f * strength, false);
        for (int k = 0; k < 8; ++k) {
            const double jitter = 0.01 + rng.Unit() * 0.07;
            const double pitch = 0.85 + 0.35 * rng.Unit();
            MixInto(out, StickKnock(pitch, 60 + s * 10 + k), Samples(at + jitter),
                    strength * static_cast<float>(0.2 + 0.4 * rng.Unit()), false);
        }
    }
    Master(out, kEffectLoudness, 0.001, 0.08);
    return out;
}

// A bright wooden tick as the stick leaves the hole, then its slide along the edge.
Buffer KujiStick() {
    Buffer out(static_cast<std::size_t>(Samples(0.6)));
    Rng rng(71);
    Resonator scrape(1500.0, 4.0);
    MixInto(out, ClapperStrike(1.0, 72), 0, 1.0f, false);
    const int from = Samples(0.08), slide = Samples(0.4);
    for (int i = 0; i < slide; ++i) {
        const double u = static_cast<double>(i) / slide;
        out[static_cast<std::size_t>(from + i)] +=
            static_cast<float>(0.04 * scrape.Process(rng.Noise()) * (1.0 - u));
    }
    Master(out, kEffectLoudness, 0.01, 0.05);
    return out;
}

// A rising run of small bells, the last one held: the top grade.
Buffer Celebration() {
    Buffer out(static_cast<std::size_t>(Samples(1.4)));
    const double notes[] = {76, 79, 81, 84, 88};  // a bright yo-scale run
    // The first bell is struck hardest, so the run starts on the moment it is heard.
    const float gains[] = {1.0f, 0.45f, 0.4f, 0.4f, 0.5f};
    for (int n = 0; n < 5; ++n) {
        const double ring = n == 4 ? 1.0 : 0.5;
        MixInto(out, Bell(MidiToHz(notes[n]), ring), Samples(0.09 * n), gains[n], false);
    }
    Master(out, kEffectLoudness, 0.001, 0.2);
    return out;
}

// One soft bell as the slip is taken, then the paper folded and pulled into a knot.
Buffer Musubi() {
    Buffer out(static_cast<std::size_t>(Samples(1.2)));
    Rng rng(81);
    Resonator rustle(3200.0, 1.5);
    MixInto(out, Bell(MidiToHz(81), 0.8), 0, 1.0f, false);
    for (int r = 0; r < 3; ++r) {
        const int from = Samples(0.25 + 0.2 * r), len = Samples(0.12);
        for (int i = 0; i < len; ++i) {
            const double u = static_cast<double>(i) / len;
            out[static_cast<std::size_t>(from + i)] +=
                static_cast<float>(0.15 * rustle.Process(rng.Noise()) * std::sin(u * 3.14159));
        }
    }
    Master(out, kEffectLoudness, 0.005, 0.2);
    return out;
}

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
