#include <cmath>
#include <vector>

#include "SoundContent.h"

namespace soundgen {
namespace {

constexpr double kBeat = 60.0 / 72.0;
constexpr int kBars = 20;  // A (8 bars), B (8 bars), a four-bar return; 66.7 s in all
constexpr int kBeats = kBars * 4;

struct Note {
    double beat;
    double length;  // beats
    int midi;
};

// D yo scale (D E G A B) throughout. A: the calm theme low in the shakuhachi; B: the
// theme's answer a fourth higher; the return only hints at it and its last note leads
// into the first, across the loop.
const Note kFlute[] = {
    // A
    {0, 1.5, 69},
    {1.5, 0.5, 71},
    {2, 1, 69},
    {3, 1, 67},
    {4, 2, 64},
    {6, 1, 67},
    {7, 1, 69},
    {8, 1.5, 71},
    {9.5, 0.5, 74},
    {10, 1, 71},
    {11, 1, 69},
    {12, 3, 67},
    {16, 1.5, 74},
    {17.5, 0.5, 76},
    {18, 1, 74},
    {19, 1, 71},
    {20, 2, 69},
    {22, 1, 71},
    {23, 1, 67},
    {24, 1, 64},
    {25, 1, 67},
    {26, 2, 62},
    {29, 1, 64},
    {30, 2, 67},
    // B
    {32, 1.5, 76},
    {33.5, 0.5, 79},
    {34, 2, 76},
    {36, 1, 74},
    {37, 1, 71},
    {38, 2, 74},
    {40, 1.5, 79},
    {41.5, 0.5, 81},
    {42, 1, 79},
    {43, 1, 76},
    {44, 3, 74},
    {48, 1, 71},
    {49, 1, 74},
    {50, 2, 76},
    {52, 1, 74},
    {53, 1, 71},
    {54, 2, 69},
    {56, 1.5, 71},
    {57.5, 0.5, 74},
    {58, 1, 71},
    {59, 1, 69},
    {60, 3, 67},
    // the return
    {68, 2, 64},
    {70, 2, 67},
    {72, 3, 69},
    {76, 1, 67},
    {77, 1, 64},
    {78, 2, 67},
};

// One chord per bar: bass first, then the arpeggio tones.
const int kChords[kBars][4] = {
    {50, 57, 62, 64}, {43, 55, 62, 67}, {52, 59, 64, 67}, {45, 57, 64, 69},  // A
    {50, 57, 62, 64}, {43, 55, 62, 71}, {52, 59, 64, 69}, {45, 57, 62, 69},
    {47, 59, 62, 67}, {52, 59, 64, 67}, {43, 55, 62, 71}, {45, 57, 64, 69},  // B
    {47, 59, 62, 71}, {52, 59, 64, 71}, {43, 55, 62, 67}, {45, 57, 64, 69},
    {50, 57, 62, 64}, {43, 55, 62, 67}, {52, 59, 64, 69}, {45, 57, 64, 69},  // return
};

struct Step {
    double beat;
    int tone;
    float gain;
};
// Quarter-note arpeggios in A and the return, eighth notes in B.
const Step kCalm[] = {{0, 0, 0.9f},  {0, 2, 0.5f}, {1, 1, 0.45f},  {1.5, 2, 0.4f},
                      {2, 3, 0.45f}, {3, 2, 0.4f}, {3.5, 1, 0.35f}};
const Step kLively[] = {{0, 0, 0.9f},    {0, 2, 0.45f},  {0.5, 1, 0.35f},
                        {1, 2, 0.4f},    {1.5, 3, 0.4f}, {2, 2, 0.4f},
                        {2.5, 1, 0.35f}, {3, 3, 0.4f},   {3.5, 2, 0.35f}};
// Where each chord tone sits between the speakers.
constexpr float kTonePan[4] = {0.0f, -0.45f, 0.35f, 0.55f};

// Wind-bell pitches (A6 to G7): the sparkle above the strings.
constexpr int kChimes[] = {93, 95, 98, 100, 103};

bool InB(int bar) {
    return bar >= 8 && bar < 16;
}

// A shaken bell cluster: a short burst of very bright noise.
Buffer Suzu(std::uint64_t seed) {
    Buffer out(static_cast<std::size_t>(Samples(0.09)));
    Rng rng(seed);
    Resonator high(6200.0, 5.0), higher(7800.0, 6.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float noise = rng.Noise();
        out[i] = static_cast<float>((high.Process(noise) + 0.7 * higher.Process(noise)) *
                                    std::exp(-t / 0.025));
    }
    return out;
}

}  // namespace

Channels Nobara() {
    const auto length = static_cast<std::size_t>(Samples(kBeats * kBeat));
    Channels out(2, Buffer(length));
    std::uint64_t seed = 1;
    Rng chance(7);
    for (int bar = 0; bar < kBars; ++bar) {
        const int* chord = kChords[bar];
        const double start = bar * 4.0;
        const bool lively = InB(bar);
        const Step* steps = lively ? kLively : kCalm;
        const int count = lively ? 9 : 7;
        for (int s = 0; s < count; ++s) {
            const int tone = steps[s].tone;
            Buffer note = Koto(MidiToHz(chord[tone]), 2.2, seed++);
            MixPanned(out, note, Samples((start + steps[s].beat) * kBeat), 0.3f * steps[s].gain,
                      kTonePan[tone], true);
        }
        // A wind bell or two in every bar, more of them in B.
        const int chimes = lively ? 4 : 2 + bar % 2;
        for (int c = 0; c < chimes; ++c) {
            const double at = start + 0.5 * chance.Between(0, 7);
            const int pitch = kChimes[chance.Between(0, 4)];
            const float pan = static_cast<float>(chance.Unit() * 1.4 - 0.7);
            MixPanned(out, Bell(MidiToHz(pitch), 2.5), Samples(at * kBeat), 0.16f, pan, true);
        }
        // The bell cluster marks the off beats in B and the last beat elsewhere.
        for (double beat : lively ? std::vector<double>{1.0, 3.0} : std::vector<double>{3.0}) {
            MixPanned(out, Suzu(seed++), Samples((start + beat) * kBeat), lively ? 0.12f : 0.07f,
                      -0.2f, true);
        }
    }
    for (const Note& n : kFlute) {
        Buffer note = Shakuhachi(MidiToHz(n.midi), n.length * kBeat, seed++);
        MixPanned(out, note, Samples(n.beat * kBeat), 0.22f, 0.15f, true);
    }
    LoopingReverb(out[0], 0.2f, 0);
    LoopingReverb(out[1], 0.2f, 1);
    // No fades: the end runs straight into the start.
    Master(out, kMusicLoudness, 0.0, 0.0);
    return out;
}

}  // namespace soundgen
