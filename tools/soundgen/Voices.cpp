/*
 * Sings short wordless phrases by additive synthesis. The public functions at the end either spell
 * out a fixed list of syllables or have RandomPhrase draw one from a seed, and both routes end in
 * Sing. Sing lays the syllables out on a timeline, sums sine harmonics shaped by vowel formants,
 * adds filtered noise for the consonants, and masters the result to the effect loudness. Random
 * numbers come from locally seeded generators, so the same call repeats the same clip, and
 * reordering the draws changes it.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "SoundContent.h"

namespace soundgen {
namespace {

// Formant centres of a light female voice for a, i, u, e, o.
struct Vowel {
    double f[3];
};
constexpr std::array<Vowel, 5> kVowels = {{
    {{800, 1250, 2800}},
    {{330, 2600, 3200}},
    {{380, 1400, 2700}},
    {{520, 2150, 2900}},
    {{480, 860, 2750}},
}};
// In Hz, one per formant; HarmonicGain uses it as the distance from the centre at which that
// formant's peak has fallen to half.
constexpr double kBandwidth[3] = {110, 150, 220};
constexpr double kFormantGain[3] = {1.0, 0.55, 0.25};

// Yo-scale steps above the line's base pitch.
constexpr double kSteps[] = {1.0, 9.0 / 8.0, 4.0 / 3.0, 3.0 / 2.0, 5.0 / 3.0, 2.0};

// RandomPhrase casts a draw of 0 to 5 straight to this type, so adding, removing or reordering
// values changes the generated phrases, and its range must match the count.
enum class Consonant { None, K, S, H, N, T };

struct Syllable {
    // Index into kVowels, 0 to 4 in the order a, i, u, e, o.
    int vowel;
    Consonant consonant;
    int step;        // index into kSteps
    double seconds;  // vowel length
};

// Noise colour and length of each consonant onset; None and N are voiced only.
struct Onset {
    double seconds, centre, q;
    float gain;
};
Onset OnsetOf(Consonant c) {
    switch (c) {
        case Consonant::K:
            return {0.018, 2400, 2.0, 0.6f};
        case Consonant::T:
            return {0.014, 3800, 2.0, 0.5f};
        case Consonant::S:
            return {0.075, 5200, 3.0, 0.35f};
        case Consonant::H:
            return {0.045, 1600, 1.2, 0.3f};
        default:
            return {0.0, 1000, 1.0, 0.0f};
    }
}

// Sums one resonance peak per formant over a small floor of 0.02, so harmonics between formants
// stay faintly audible. Dividing by k^0.6 tilts the spectrum down towards the high harmonics. `k`
// starts at 1.
double HarmonicGain(double frequency, const double formants[3], int k) {
    double sum = 0.02;
    for (int i = 0; i < 3; ++i) {
        const double x = (frequency - formants[i]) / kBandwidth[i];
        sum += kFormantGain[i] / (1.0 + x * x);
    }
    return sum / std::pow(k, 0.6);
}

// Sings the syllables as one legato phrase: pitch glides and vowels morph between them.
Buffer Sing(const std::vector<Syllable>& syllables, double basePitch, std::uint64_t seed) {
    // Sample positions: consonant noise fills onsetStart to voiceStart, the vowel voiceStart to
    // end. Each span begins where the previous one ends.
    struct Span {
        int onsetStart, voiceStart, end;
    };
    std::vector<Span> spans;
    int cursor = Samples(0.01);
    for (const Syllable& s : syllables) {
        const int onset = Samples(OnsetOf(s.consonant).seconds);
        spans.push_back({cursor, cursor + onset, cursor + onset + Samples(s.seconds)});
        cursor = spans.back().end;
    }
    const double release = 0.14;
    Buffer out(static_cast<std::size_t>(cursor + Samples(release + 0.02)));
    Rng rng(seed);

    constexpr int kMaxHarmonics = 40;
    std::array<double, kMaxHarmonics> phases{};
    std::array<double, kMaxHarmonics> gains{};
    // Starting on the first syllable's own pitch and formants avoids a slide into the phrase.
    // `syllables` must not be empty.
    double pitch = basePitch * kSteps[syllables.front().step];
    double formants[3] = {kVowels[syllables.front().vowel].f[0],
                          kVowels[syllables.front().vowel].f[1],
                          kVowels[syllables.front().vowel].f[2]};
    // One-pole smoothing per sample: after 35 ms about 63 % of the way to a new pitch is covered,
    // and after 45 ms the same for the formants.
    const double glide = 1.0 - std::exp(-1.0 / (0.035 * kSampleRate));
    const double morph = 1.0 - std::exp(-1.0 / (0.045 * kSampleRate));
    const double voicedEnd = static_cast<double>(cursor) / kSampleRate;
    std::size_t current = 0;
    double vowelTime = 0.0;
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        // Past the last span the index stays put, so the release tail keeps the final vowel, pitch
        // and vibrato.
        while (current + 1 < spans.size() && i >= spans[current].end)
            ++current;
        const Syllable& s = syllables[current];
        const Span& span = spans[current];
        const double t = static_cast<double>(i) / kSampleRate;

        pitch += (basePitch * kSteps[s.step] - pitch) * glide;
        for (int f = 0; f < 3; ++f)
            formants[f] += (kVowels[s.vowel].f[f] - formants[f]) * morph;
        vowelTime =
            i >= span.voiceStart ? static_cast<double>(i - span.voiceStart) / kSampleRate : 0.0;
        const bool last = current + 1 == spans.size();
        // Only the held last note gets vibrato, as a singer would.
        const double vibrato = last ? 1.0 + 0.012 * std::clamp((vowelTime - 0.12) / 0.2, 0.0, 1.0) *
                                                std::sin(2.0 * std::numbers::pi * 5.5 * vowelTime)
                                    : 1.0;
        const double f0 = pitch * vibrato;

        // Gains follow the slow glides, so refreshing them every 32 samples (about 1.5 ms) is
        // enough and spares most of the HarmonicGain calls.
        if (i % 32 == 0) {
            for (int k = 1; k <= kMaxHarmonics; ++k) {
                // Harmonics from 5000 Hz up are muted, well under the 11025 Hz Nyquist limit. At
                // 370 Hz the 13th (4810 Hz) sounds and the 14th (5180 Hz) does not; 40 harmonics
                // reach the cutoff for any pitch from 125 Hz.
                gains[static_cast<std::size_t>(k - 1)] =
                    k * f0 < 5000.0 ? HarmonicGain(k * f0, formants, k) : 0.0;
            }
        }
        double voiced = 0.0;
        for (int k = 1; k <= kMaxHarmonics; ++k) {
            auto& phase = phases[static_cast<std::size_t>(k - 1)];
            // Accumulating phase, rather than computing it from time, keeps the wave continuous
            // while the pitch moves.
            phase = std::fmod(phase + 2.0 * std::numbers::pi * k * f0 / kSampleRate,
                              2.0 * std::numbers::pi);
            voiced += gains[static_cast<std::size_t>(k - 1)] * std::sin(phase);
        }
        // Loudness: a soft swell into each vowel, a dip while a consonant sounds,
        // and a gentle release after the phrase.
        double env = 1.0;
        if (i < span.voiceStart)
            env = s.consonant == Consonant::N ? 0.35 : 0.1;
        else
            env = 0.35 + 0.65 * std::min(1.0, vowelTime / 0.04);
        if (t > voicedEnd)
            env *= std::max(0.0, 1.0 - (t - voicedEnd) / release);
        if (t < 0.05)
            env *= t / 0.05;
        out[static_cast<std::size_t>(i)] = static_cast<float>(0.25 * env * voiced);
    }
    // Consonant noise is added afterwards so each onset gets a fresh filter.
    for (std::size_t n = 0; n < syllables.size(); ++n) {
        // The generator is first drawn from here, so the seed shapes only the consonant noise, not
        // the sung tone.
        const Onset onset = OnsetOf(syllables[n].consonant);
        if (onset.gain == 0.0f)
            continue;
        Resonator colour(onset.centre, onset.q);
        const int length = spans[n].voiceStart - spans[n].onsetStart;
        for (int i = 0; i < length; ++i) {
            // A half sine rises from zero and falls back towards it, so the noise burst has no
            // hard edges.
            const float shape = std::sin(std::numbers::pi_v<float> * i / length);
            out[static_cast<std::size_t>(spans[n].onsetStart + i)] +=
                onset.gain * shape * colour.Process(rng.Noise());
        }
    }
    Master(out, kEffectLoudness, 0.005, 0.03);
    return out;
}

// Pitch steps for a phrase shape: rising, falling, arch, valley and zig-zag.
int StepFor(int shape, int index, int count, Rng& rng) {
    const int top = 4;
    // Position in the phrase from 0 to 1; a single syllable counts as the start.
    const double x = count > 1 ? static_cast<double>(index) / (count - 1) : 0.0;
    double level = 0.0;
    switch (shape % 5) {
        case 0:
            level = x;
            break;
        case 1:
            level = 1.0 - x;
            break;
        case 2:
            level = 1.0 - std::abs(2.0 * x - 1.0);
            break;
        case 3:
            level = std::abs(2.0 * x - 1.0);
            break;
        default:
            // Rounds to step 1 or 3 before the random lift.
            level = index % 2 == 0 ? 0.2 : 0.8;
            break;
    }
    // The random extra step varies phrases of equal shape. The middle of a five-note arch has
    // level 1, giving step 4 or 5; the clamp keeps the result a valid kSteps index.
    return std::clamp(static_cast<int>(std::lround(level * top)) + rng.Between(0, 1), 0, 5);
}

Buffer RandomPhrase(std::uint64_t seed, int shape, int minSyllables, int maxSyllables,
                    double lowPitch, double highPitch, double heldSeconds) {
    Rng rng(seed);
    const int count = rng.Between(minSyllables, maxSyllables);
    const double base = lowPitch + (highPitch - lowPitch) * rng.Unit();
    std::vector<Syllable> syllables;
    for (int i = 0; i < count; ++i) {
        const auto consonant = static_cast<Consonant>(rng.Between(0, 5));
        // The last syllable takes the held length and draws no random number.
        const double seconds = i + 1 == count ? heldSeconds : 0.13 + 0.12 * rng.Unit();
        syllables.push_back({rng.Between(0, 4), consonant, StepFor(shape, i, count, rng), seconds});
    }
    return Sing(syllables, base, seed);
}

}  // namespace

Buffer Greeting() {
    // A bright, welcoming rise and settle, longer than the other lines.
    const std::vector<Syllable> syllables = {
        {1, Consonant::None, 0, 0.16}, {0, Consonant::None, 1, 0.15}, {0, Consonant::S, 3, 0.22},
        {1, Consonant::None, 4, 0.18}, {3, Consonant::N, 2, 0.45},
    };
    return Sing(syllables, 370.0, 27027);
}

Buffer FirstGreeting() {
    // Softer and a little shy beside the welcome back: a first meeting.
    const std::vector<Syllable> syllables = {
        {0, Consonant::None, 0, 0.18}, {2, Consonant::N, 1, 0.16}, {1, Consonant::S, 2, 0.2},
        {3, Consonant::None, 3, 0.18}, {1, Consonant::N, 2, 0.22}, {4, Consonant::None, 1, 0.4},
    };
    return Sing(syllables, 350.0, 27028);
}

Buffer Delight() {
    // High and quick, leaping at the end.
    const std::vector<Syllable> syllables = {
        {3, Consonant::None, 2, 0.12}, {1, Consonant::None, 4, 0.12}, {0, Consonant::S, 3, 0.14},
        {2, Consonant::N, 4, 0.16},    {1, Consonant::None, 5, 0.38},
    };
    return Sing(syllables, 410.0, 27029);
}

Buffer MaidenLine(int number) {
    return RandomPhrase(1000 + static_cast<std::uint64_t>(number), number, 2, 5, 310.0, 430.0,
                        0.32);
}

Buffer FortuneVoice(int fortuneId) {
    // Longer and lower than the maiden's lines. Seeds from 5000 up stay clear of theirs, and
    // fortune 1 takes shape 3, the valley.
    return RandomPhrase(5000 + static_cast<std::uint64_t>(fortuneId), fortuneId + 2, 4, 7, 260.0,
                        350.0, 0.5);
}

}  // namespace soundgen
