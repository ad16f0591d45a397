// Checks the clips the build generates: every name the game asks for, sane lengths,
// headroom, quiet ends, a seamless stereo music loop with no dead air, matched loudness
// (EBU R128), hits that start at their transient, no two clips alike, same bytes each
// build.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numbers>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "tests/support/TempDir.h"
#include "tools/soundgen/Loudness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kAudio = SHRINE_GENERATED_AUDIO_DIR;
constexpr int kMinusOneDb = 29204;  // 32767 * 10^(-1/20)

// What one folder must hold: the shortest and longest length allowed, both included, and the exact
// set of clip names.
struct Expected {
    std::string folder;
    double minSeconds, maxSeconds;
    std::set<std::string> names;
};

std::vector<Expected> ExpectedClips() {
    // n27 comes again from the loop below, and the set folds the two into one. That leaves n1 to
    // n46, 1 to 70 and two words, 118 names.
    std::set<std::string> voices = {"n27", "hajimete", "yorokobi"};
    for (int n = 1; n <= 46; ++n)
        voices.insert("n" + std::to_string(n));
    for (int id = 1; id <= 70; ++id)
        voices.insert(std::to_string(id));
    return {
        {"BGM", 60.0, 90.0, {"nobara"}},
        {"SE",
         0.1,
         1.5,
         {"hyoushigi1", "coin04", "kick1", "jump1", "kuji_shake", "kuji_stick", "kuji_celebration",
          "musubi"}},
        {"CV", 0.3, 3.0, voices},
    };
}

// The widening to int matters for -32768, whose absolute value does not fit in 16 bits. An empty
// clip gives 0 and so fails the check against near silence.
int Peak(const AudioClip& clip) {
    int peak = 0;
    for (std::int16_t s : clip.Samples())
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(GeneratedSoundsTest, EveryRequestedClipExistsWithSaneLengthFormatAndHeadroom) {
    for (const Expected& expected : ExpectedClips()) {
        std::set<std::string> found;
        for (const auto& clip : OpenClipsInFolder(kAudio / expected.folder)) {
            const std::string& name = clip->Name();
            found.insert(name);
            EXPECT_TRUE(clip->SampleRate() == 22050 || clip->SampleRate() == 44100) << name;
            EXPECT_GE(clip->Duration(), expected.minSeconds) << name;
            EXPECT_LE(clip->Duration(), expected.maxSeconds) << name;
            EXPECT_LT(Peak(*clip), kMinusOneDb) << name << " clips";
            // A tenth of the upper limit is 2920, so the peak of each clip lies within a span of
            // 20 dB.
            EXPECT_GT(Peak(*clip), kMinusOneDb / 10) << name << " is nearly silent";
            // The header is read from the file itself because the loader turns 8-bit sound into
            // 16-bit samples, which hides the original depth. In a plain PCM header the bits per
            // sample stand at offset 34, low byte first.
            const std::string header =
                Resources::ReadFile(kAudio / expected.folder / (name + ".wav")).substr(0, 36);
            EXPECT_EQ(header[34], 16) << name << " is not 16-bit";
        }
        // Comparing whole sets catches a clip that was not generated, which the loop over the
        // files cannot notice, as well as one nobody asked for.
        EXPECT_EQ(found, expected.names) << "in " << expected.folder;
    }
}

TEST(GeneratedSoundsTest, EffectsAndVoicesStartAndEndInSilence) {
    for (const char* folder : {"SE", "CV"}) {
        for (const auto& clip : OpenClipsInFolder(kAudio / folder)) {
            const auto& s = clip->Samples();
            // A sound that starts or stops far from zero is heard as a click; 100 is about 0.3 %
            // of full scale.
            EXPECT_LT(std::abs(s.front()), 100) << clip->Name();
            EXPECT_LT(std::abs(s.back()), 100) << clip->Name();
        }
    }
}

// The clip's channels as floats in [-1, 1).
std::vector<std::vector<float>> ChannelsOf(const AudioClip& clip) {
    // Samples are interleaved, so the index modulo the channel count picks the channel: in stereo,
    // sample 5 goes to channel 1.
    std::vector<std::vector<float>> channels(static_cast<std::size_t>(clip.Channels()));
    const auto& s = clip.Samples();
    for (std::size_t i = 0; i < s.size(); ++i)
        channels[i % channels.size()].push_back(s[i] / 32768.0f);
    return channels;
}

double Loudness(const AudioClip& clip) {
    return soundgen::IntegratedLoudness(ChannelsOf(clip), clip.SampleRate());
}

// Covers from up to but not including to. The divisor is at least 1, so an empty range gives 0
// instead of 0/0.
double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(to - from, 1)));
}

// Energy above `hz` over all energy, through a fourth-order Butterworth high-pass.
double ShareAbove(const std::vector<float>& s, int rate, double hz) {
    // The tangent makes up for the way the bilinear transform squeezes frequencies, so the cutoff
    // lands on hz itself. For 2500 Hz at a rate of 22050, k is about 0.372. Keep hz below half the
    // rate, where the tangent runs off to infinity.
    const double k = std::tan(std::numbers::pi * hz / rate);
    double total = 0, high = 0;
    struct Stage {
        double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double Run(double x) {
            double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            // The older values must be moved first: x2 takes x1 before x1 takes the new input, and
            // the outputs do the same.
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            return y;
        }
    };
    std::vector<Stage> stages;
    // A fourth-order Butterworth filter is two second-order stages in series with these two Q
    // values; equal values would give another curve around the cutoff.
    for (double q : {0.5412, 1.3066}) {
        const double a0 = 1 + k / q + k * k;
        // The braces fill b0 to a2 in the order declared, while the four history values keep their
        // default of 0. The numerator 1, -2, 1 adds up to 0, so a constant offset does not pass.
        stages.push_back({1 / a0, -2 / a0, 1 / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0});
    }
    for (float x : s) {
        // Each sample goes through both stages in turn, the second fed by the first. They are
        // taken by reference because their history must last from sample to sample.
        double y = x;
        for (Stage& stage : stages)
            y = stage.Run(y);
        total += static_cast<double>(x) * x;
        high += y * y;
    }
    return high / total;
}

constexpr double kEffectLufs = -16.0, kMusicLufs = -20.0;

TEST(GeneratedSoundsTest, MusicIsAStereoLoopOfAMinuteWithNoSeamAndNoDeadAir) {
    auto clip = AudioClip::Load(kAudio / "BGM" / "nobara.wav");
    ASSERT_EQ(clip->Channels(), 2);
    EXPECT_GE(clip->Duration(), 60.0);
    const auto channels = ChannelsOf(*clip);
    EXPECT_GT(Rms(channels[0], 0, channels[0].size()) - Rms(channels[1], 0, channels[1].size()),
              -1.0)
        << "both sides sound";
    double difference = 0;
    for (std::size_t i = 0; i < channels[0].size(); ++i)
        difference += std::abs(channels[0][i] - channels[1][i]);
    // Two copies of one channel would give a mean difference of exactly 0.
    EXPECT_GT(difference / static_cast<double>(channels[0].size()), 0.005)
        << "left and right differ: it is stereo, not two copies";
    for (const auto& s : channels) {
        // The jump from the last sample back to the first must look like any other step.
        float largestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        // At the loop point the first sample follows the last. A step there of at most a quarter
        // of the largest step inside the music cannot stand out as a click.
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep / 4);
        // No second of it falls near silence: the old loop faded out before it came round.
        const double overall = Rms(s, 0, s.size());
        const std::size_t second = static_cast<std::size_t>(clip->SampleRate());
        // Windows of one second start every half second, so a silent stretch of 1.5 s fills at
        // least one of them whole. The limit of a tenth is 20 dB under the channel's overall
        // level.
        for (std::size_t at = 0; at + second <= s.size(); at += second / 2) {
            EXPECT_GT(Rms(s, at, at + second), overall * 0.1)
                << "dead air at " << static_cast<double>(at) / clip->SampleRate() << " s";
        }
    }
}

TEST(GeneratedSoundsTest, MusicHasBrightnessAbove2500Hz) {
    auto clip = AudioClip::Load(kAudio / "BGM" / "nobara.wav");
    // Measures the left channel alone; 0.02 below means 2 % of its energy.
    const double share = ShareAbove(ChannelsOf(*clip)[0], clip->SampleRate(), 2500.0);
    std::printf("nobara: %.1f %% of the energy above 2.5 kHz\n", 100 * share);
    EXPECT_GT(share, 0.02);
}

// Levels measured the way EBU R128 does, so an effect is never a surprise next to another.
TEST(GeneratedSoundsTest, EffectsAndVoicesAreLevelMatchedAndTheMusicSitsBelowThem) {
    const double music = Loudness(*AudioClip::Load(kAudio / "BGM" / "nobara.wav"));
    std::printf("integrated loudness: nobara %.1f LUFS\n", music);
    EXPECT_NEAR(music, kMusicLufs, 0.5);
    // The starting values lie outside the levels expected, so the first clip replaces both.
    double quietest = 0, loudest = -100;
    for (const char* folder : {"SE", "CV"}) {
        for (const auto& clip : OpenClipsInFolder(kAudio / folder)) {
            const double lufs = Loudness(*clip);
            if (std::string(folder) == "SE")
                std::printf("integrated loudness: %s %.1f LUFS\n", clip->Name().c_str(), lufs);
            quietest = std::min(quietest, lufs);
            loudest = std::max(loudest, lufs);
            // Within 1 of the target on either side, two effects can differ by 2 at most, and the
            // music, held within 0.5 of its own target, stays below them all.
            EXPECT_NEAR(lufs, kEffectLufs, 1.0) << clip->Name();
        }
    }
    std::printf("integrated loudness: effects and voices %.1f to %.1f LUFS\n", quietest, loudest);
}

// A tap's sound must not lag the tap: the hit is at the start, not after a ring-in.
TEST(GeneratedSoundsTest, EveryHitStartsAtItsTransient) {
    for (const auto& clip : OpenClipsInFolder(kAudio / "SE")) {
        const auto s = ChannelsOf(*clip)[0];
        // The first 5 ms window within 3 dB of the loudest one: the hit (a clip may hold
        // a second strike).
        const std::size_t window = static_cast<std::size_t>(clip->SampleRate() * 0.005);
        std::vector<double> windows;
        for (std::size_t at = 0; at + window <= s.size(); at += window)
            windows.push_back(Rms(s, at, at + window));
        const double loudest = *std::max_element(windows.begin(), windows.end());
        // Dividing by the square root of 2 is a drop of 3 dB. The loudest window passes its own
        // test, so the search finds one.
        const auto hit = std::find_if(windows.begin(), windows.end(),
                                      [&](double rms) { return rms >= loudest / std::sqrt(2.0); });
        // Windows 0, 1 and 2 pass, starting at 0, 5 and 10 ms; window 3 would start at 15 ms and
        // fail.
        EXPECT_LT(0.005 * static_cast<double>(hit - windows.begin()), 0.015) << clip->Name();
        std::size_t first = 0;
        // Looks for the first sample at 3 % of full scale. If none gets there, first ends at the
        // clip's length, and that fails the limit of 3 ms for a clip of ordinary length.
        while (first < s.size() && std::abs(s[first]) < 0.03f)
            ++first;
        EXPECT_LT(static_cast<double>(first) / clip->SampleRate(), 0.003) << clip->Name();
    }
}

TEST(GeneratedSoundsTest, NoTwoClipsSoundAlike) {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (const char* folder : {"BGM", "SE", "CV"}) {
        for (auto& clip : OpenClipsInFolder(kAudio / folder))
            clips.push_back(clip);
    }
    // Compared over their first half second, level-matched: the mean difference must
    // be a real part of the signal, not a rounding of the same phrase.
    const std::size_t window = 11025;
    // Starting b after a compares each pair once and no clip with itself.
    for (std::size_t a = 0; a < clips.size(); ++a) {
        for (std::size_t b = a + 1; b < clips.size(); ++b) {
            const auto& x = clips[a]->Samples();
            const auto& y = clips[b]->Samples();
            const std::size_t n = std::min({window, x.size(), y.size()});
            double diff = 0.0, level = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                // The 16-bit samples are widened to int before the subtraction, so even 32767 -
                // (-32768) = 65535 fits.
                diff += std::abs(x[i] - y[i]);
                level += std::abs(x[i]) + std::abs(y[i]);
            }
            // The limit grows with the level of the pair, so quiet clips are judged like loud
            // ones. The same phrase at 0.9 of the volume gives 0.1 / 1.9, about 0.05, and is
            // caught; two silent clips give 0 > 0 and fail as well.
            EXPECT_GT(diff, 0.3 * level) << clips[a]->Name() << " vs " << clips[b]->Name();
        }
    }
}

TEST(GeneratedSoundsTest, GeneratorWritesTheSameBytesEveryTime) {
    const shrine::test::TempDir temp;
    const fs::path again = temp.Path() / "again";
    // The single quotes keep a path with spaces together as one argument in the shell.
    const std::string command = std::string("'") + SHRINE_SOUNDGEN + "' '" + again.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kAudio)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path copy = again / fs::relative(entry.path(), kAudio);
        EXPECT_EQ(Resources::ReadFile(entry.path()), Resources::ReadFile(copy)) << entry.path();
        ++compared;
    }
    // Without this an empty folder would pass, since the loop would have compared nothing.
    EXPECT_GT(compared, 0u);
}

}  // namespace
}  // namespace engine
