/*
 * Synthesises single notes, mixes them into longer buffers and finishes the result. The
 * instruments add up sines and filtered noise into a fresh buffer, which MixInto and MixPanned
 * then add to a piece. LoopingReverb and Master rework a finished mix in place, and Master belongs
 * last, since anything added after it would escape both the levelling and the limiter. Noise and
 * random phases come from an Rng seeded by the caller, so the same arguments give the same
 * samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Loudness.h"

namespace soundgen {

std::uint64_t Rng::Next() {
    // splitmix64: tiny, well mixed and the same everywhere.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 53 bits are as many as a double holds exactly. Dividing by 2^53 keeps the result below
// 1.
double Rng::Unit() {
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

// hi must not be below lo. Between(0, 4) takes the draw modulo 5 and so gives 0 to 4.
int Rng::Between(int lo, int hi) {
    return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
}

// Equal temperament around note 69 at 440 Hz: twelve steps double the frequency, so note 81 gives
// 880 Hz.
double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void MixInto(Buffer& out, const Buffer& note, int offset, float gain, bool wrap) {
    const int size = static_cast<int>(out.size());
    for (int i = 0; i < static_cast<int>(note.size()); ++i) {
        int at = offset + i;
        if (at >= size) {
            if (!wrap)
                break;
            // Modulo rather than one subtraction, so a note longer than the buffer or an offset
            // past its end still lands inside. In a buffer of 100 samples, offset 90 and i = 15
            // write to sample 5.
            at %= size;
        }
        out[static_cast<std::size_t>(at)] += gain * note[static_cast<std::size_t>(i)];
    }
}

void MixPanned(Channels& out, const Buffer& note, int offset, float gain, float pan, bool wrap) {
    // Pan -1 to 1 becomes an angle of 0 to 90 degrees. The squares of cosine and sine add up to 1,
    // so the power stays the same wherever the note sits; in the centre each side gets about
    // 0.707.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
    MixInto(out[0], note, offset, gain * static_cast<float>(std::cos(angle)), wrap);
    MixInto(out[1], note, offset, gain * static_cast<float>(std::sin(angle)), wrap);
}

Resonator::Resonator(double frequency, double q) {
    const double w = 2.0 * std::numbers::pi * frequency / kSampleRate;
    // The pole radius: the ringing shrinks by r per sample, so a higher q rings longer. It stays
    // below 1, and the filter stable, as long as frequency and q are positive.
    const double r = std::exp(-w / (2.0 * q));
    a1_ = 2.0 * r * std::cos(w);
    a2_ = -r * r;
    // Scales the input down as r nears 1, where the resonance amplifies most.
    b0_ = 1.0 - r;
}

float Resonator::Process(float x) {
    double y = b0_ * x + a1_ * y1_ + a2_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

Buffer Koto(double frequency, double ringSeconds, std::uint64_t seed) {
    Buffer out(static_cast<std::size_t>(Samples(ringSeconds)));
    Rng rng(seed);
    const double pluckPosition = 0.18;
    const double release = 0.25;
    for (int k = 1; k <= 8; ++k) {
        // A silk string is slightly stiff: upper partials run a little sharp.
        const double f = frequency * k * (1.0 + 0.0007 * k * k);
        // Partials close to half the sample rate would risk folding back as false tones. They rise
        // with k, so the first one too high ends the loop.
        if (f > kSampleRate * 0.45)
            break;
        // A partial with a node near the plucking point comes out weak: for k = 5 the sine is
        // about 0.31, leaving an amplitude of about 0.06.
        const double amp = std::abs(std::sin(std::numbers::pi * k * pluckPosition)) / k;
        const double decay = 1.4 + 0.8 * k;
        const double phase = rng.Unit() * 2.0 * std::numbers::pi;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            out[i] += static_cast<float>(amp * std::exp(-decay * t) *
                                         std::sin(2.0 * std::numbers::pi * f * t + phase));
        }
    }
    // The pluck itself: a short, soft noise tick under the tone.
    Resonator tick(frequency * 3.0, 2.0);
    // The buffer must hold at least these 12 ms, as the loop does not check its length.
    for (int i = 0; i < Samples(0.012); ++i) {
        out[static_cast<std::size_t>(i)] +=
            0.15f * tick.Process(rng.Noise()) * (1.0f - static_cast<float>(i) / Samples(0.012));
    }
    const int attack = Samples(0.003);
    // The partials may still be sounding when the buffer ends, so the last quarter second ramps
    // down to avoid a click.
    const int releaseStart = static_cast<int>(out.size()) - Samples(release);
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        float g = 1.0f;
        if (i < attack)
            g = static_cast<float>(i) / attack;
        if (i > releaseStart)
            g *= static_cast<float>(out.size() - i) / Samples(release);
        out[static_cast<std::size_t>(i)] *= g;
    }
    return out;
}

Buffer Shakuhachi(double frequency, double seconds, std::uint64_t seed) {
    const double release = 0.3;
    // The release comes on top of the note's length, so a note fades out under the one that
    // follows it.
    Buffer out(static_cast<std::size_t>(Samples(seconds + release)));
    Rng rng(seed);
    Resonator breath(frequency * 2.0, 3.0);
    double phase = 0.0;
    // Short notes spend at most 40 % of their length on the attack: 0.2 s gets 0.08 s, anything
    // from 0.375 s the full 0.15 s.
    const double attack = std::min(0.15, seconds * 0.4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Notes are blown in slightly flat and lifted to pitch, then a late, slow vibrato.
        const double bend = 1.0 - 0.025 * std::exp(-t / 0.06);
        const double vibratoDepth = std::clamp((t - 0.35) / 0.5, 0.0, 1.0) * 0.006;
        const double f =
            frequency * bend * (1.0 + vibratoDepth * std::sin(2.0 * std::numbers::pi * 5.0 * t));
        // The phase is summed sample by sample because f keeps changing; computing it from f * t
        // would make the wave jump.
        phase += 2.0 * std::numbers::pi * f / kSampleRate;
        double env;
        if (t < attack) {
            env = 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
        } else if (t < seconds) {
            // Sinks from 1 to 0.85 over the held part. The release starts from that same 0.85, so
            // a change here needs one there, or the note clicks.
            env = 1.0 - 0.15 * (t - attack) / std::max(seconds - attack, 1e-3);
        } else {
            env = 0.85 * (0.5 + 0.5 * std::cos(std::numbers::pi * (t - seconds) / release));
        }
        const double tone =
            std::sin(phase) + 0.22 * std::sin(2.0 * phase) + 0.07 * std::sin(3.0 * phase);
        out[i] = static_cast<float>(env * (tone + 0.6 * breath.Process(rng.Noise())));
    }
    return out;
}

Buffer Bell(double frequency, double seconds) {
    Buffer out(static_cast<std::size_t>(Samples(seconds)));
    const double ratios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    const double amps[] = {1.0, 0.5, 0.45, 0.25, 0.15};
    for (int p = 0; p < 5; ++p) {
        const double f = frequency * ratios[p];
        // Leaves out partials above 9922.5 Hz, too near half the sample rate. For a 3520 Hz bell
        // the third, at 9715 Hz, still sounds and the fourth, at 14326 Hz, does not.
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

void LoopingReverb(Buffer& buffer, float wet, int seed) {
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float feedback;
        // Returns what went in one line length ago, then stores the new input plus a share of that
        // echo. Feedback below 1 makes the echoes die away.
        float Process(float x) {
            float y = line[at];
            line[at] = x + feedback * y;
            at = (at + 1) % line.size();
            return y;
        }
    };
    std::vector<Comb> combs;
    // Unequal lengths keep the four echo trains from falling together. Seed 1 moves each by 1.3
    // ms, for instance 29.7 to 31.0.
    for (double ms : {29.7, 37.1, 41.1, 43.7}) {
        ms += 1.3 * seed;
        combs.push_back(
            {std::vector<float>(static_cast<std::size_t>(Samples(ms / 1000.0))), 0, 0.78f});
    }
    // The echoes are collected apart and added only at the end, so both passes read the same dry
    // signal.
    Buffer wetOut(buffer.size());
    // First pass only warms the delay lines with the end of the piece.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            float sum = 0.0f;
            for (Comb& comb : combs)
                sum += comb.Process(buffer[i]);
            if (pass == 1)
                wetOut[i] = sum * 0.25f;
        }
    }
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] += wet * wetOut[i];
}

namespace {

// Linear up to the knee, then bent smoothly towards the ceiling.
float SoftLimit(float x) {
    constexpr float knee = 0.7f;
    const float magnitude = std::abs(x);
    if (magnitude <= knee)
        return x;
    // tanh starts with slope 1, so the curve leaves the knee without a corner and flattens out at
    // the ceiling. An input of 1.0 comes out at about 0.875.
    const float room = kPeakCeiling - knee;
    return std::copysign(knee + room * std::tanh((magnitude - knee) / room), x);
}

}  // namespace

void Master(Channels& channels, double lufs, double fadeIn, double fadeOut) {
    // Limiting lowers the level a little, so the gain is refined on the limited result.
    const Channels dry = channels;
    double gain = 1.0;
    for (int pass = 0; pass < 8; ++pass) {
        const double measured = IntegratedLoudness(channels, kSampleRate);
        // Corrects the gain by what the last result missed: 6 dB too quiet roughly doubles it. The
        // samples are then made anew from the dry copy, so limiting does not pile up over the
        // passes.
        gain *= std::pow(10.0, (lufs - measured) / 20.0);
        for (std::size_t c = 0; c < channels.size(); ++c) {
            for (std::size_t i = 0; i < channels[c].size(); ++i)
                channels[c][i] = SoftLimit(static_cast<float>(dry[c][i] * gain));
        }
    }
    for (Buffer& buffer : channels) {
        // A fade is cut to the buffer's length. At 0 seconds the loop below does not run, which
        // also avoids dividing by zero.
        const int in = std::min(Samples(fadeIn), static_cast<int>(buffer.size()));
        const int out = std::min(Samples(fadeOut), static_cast<int>(buffer.size()));
        for (int i = 0; i < in; ++i) {
            buffer[static_cast<std::size_t>(i)] *=
                static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / in));
        }
        for (int i = 0; i < out; ++i) {
            buffer[buffer.size() - 1 - static_cast<std::size_t>(i)] *=
                static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / out));
        }
    }
}

// Moves the buffer into a one-channel set and back, so mono clips take the same path as stereo
// ones.
void Master(Buffer& mono, double lufs, double fadeIn, double fadeOut) {
    Channels one{std::move(mono)};
    Master(one, lufs, fadeIn, fadeOut);
    mono = std::move(one[0]);
}

}  // namespace soundgen
