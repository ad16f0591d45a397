#include <cmath>

#include "SoundContent.h"

namespace soundgen {
namespace {

constexpr double kBeat = 60.0 / 72.0;
constexpr int kBeats = 32;  // eight bars of four

struct Note {
    double beat;
    double length;  // beats
    int midi;
};

// D yo scale (D E G A B): a shakuhachi line over koto arpeggios. The last bar leaves
// room for every note to ring out before the loop comes round.
const Note kFlute[] = {
    {0, 1.5, 69},  {1.5, 0.5, 71},  {2, 1, 69},     {3, 1, 67},    {4, 2, 64},  {6, 1, 67},
    {7, 1, 69},    {8, 1.5, 71},    {9.5, 0.5, 74}, {10, 1, 71},   {11, 1, 69}, {12, 3, 67},
    {16, 1.5, 74}, {17.5, 0.5, 76}, {18, 1, 74},    {19, 1, 71},   {20, 2, 69}, {22, 1, 71},
    {23, 1, 67},   {24, 1, 64},     {25, 1, 67},    {26, 1.6, 62},
};

// One chord per bar: bass first, then the arpeggio tones.
const int kChords[8][4] = {
    {50, 57, 62, 64}, {43, 55, 62, 67}, {52, 59, 64, 67}, {45, 57, 64, 69},
    {50, 57, 62, 64}, {43, 55, 62, 71}, {52, 59, 64, 69}, {50, 57, 62, 69},
};

}  // namespace

Buffer Nobara() {
    Buffer out(static_cast<std::size_t>(Samples(kBeats * kBeat)));
    std::uint64_t seed = 1;
    for (int bar = 0; bar < 8; ++bar) {
        const int* chord = kChords[bar];
        const double start = bar * 4.0;
        // Arpeggio steps (beat offset, chord tone); the closing bar only strikes the chord.
        struct Step {
            double beat;
            int tone;
            float gain;
        };
        const Step full[] = {{0, 0, 0.9f},  {0, 2, 0.5f}, {1, 1, 0.45f},  {1.5, 2, 0.4f},
                             {2, 3, 0.45f}, {3, 2, 0.4f}, {3.5, 1, 0.35f}};
        const Step last[] = {{0, 0, 0.9f}, {0, 2, 0.5f}, {0.5, 3, 0.4f}};
        const bool closing = bar == 7;
        const Step* steps = closing ? last : full;
        const int count = closing ? 3 : 7;
        for (int s = 0; s < count; ++s) {
            const int midi = chord[steps[s].tone];
            Buffer note = Koto(MidiToHz(midi), 2.2, seed++);
            MixInto(out, note, Samples((start + steps[s].beat) * kBeat), 0.3f * steps[s].gain,
                    true);
        }
    }
    for (const Note& n : kFlute) {
        Buffer note = Shakuhachi(MidiToHz(n.midi), n.length * kBeat, seed++);
        MixInto(out, note, Samples(n.beat * kBeat), 0.22f, true);
    }
    LoopingReverb(out, 0.18f);
    // No fades: the end runs straight into the start.
    Master(out, 0.7f, 0.0, 0.0);
    return out;
}

}  // namespace soundgen
