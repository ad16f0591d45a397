// Checks the clips the build generates: every name the game asks for, sane lengths,
// headroom, quiet ends, a seamless music loop, no two clips alike, same bytes each build.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>


#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kAudio = SHRINE_GENERATED_AUDIO_DIR;
constexpr int kMinusOneDb = 29204;  // 32767 * 10^(-1/20)

struct Expected {
    std::string folder;
    double minSeconds, maxSeconds;
    std::set<std::string> names;
};

std::vector<Expected> ExpectedClips() {
    std::set<std::string> voices = {"n27"};
    for (int n = 1; n <= 46; ++n)
        voices.insert("n" + std::to_string(n));
    for (int id = 1; id <= 70; ++id)
        voices.insert(std::to_string(id));
    return {
        {"BGM", 20.0, 40.0, {"nobara"}},
        {"SE", 0.1, 1.5, {"hyoushigi1", "coin04", "kick1", "jump1"}},
        {"CV", 0.3, 3.0, voices},
    };
}

int Peak(const AudioClip& clip) {
    int peak = 0;
    for (std::int16_t s : clip.Samples())
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(GeneratedSoundsTest, EveryRequestedClipExistsWithSaneLengthFormatAndHeadroom) {
    for (const Expected& expected : ExpectedClips()) {
        std::set<std::string> found;
        for (const auto& clip : LoadClipsInFolder(kAudio / expected.folder)) {
            const std::string& name = clip->Name();
            found.insert(name);
            EXPECT_TRUE(clip->SampleRate() == 22050 || clip->SampleRate() == 44100) << name;
            EXPECT_GE(clip->Duration(), expected.minSeconds) << name;
            EXPECT_LE(clip->Duration(), expected.maxSeconds) << name;
            EXPECT_LT(Peak(*clip), kMinusOneDb) << name << " clips";
            EXPECT_GT(Peak(*clip), kMinusOneDb / 10) << name << " is nearly silent";
            const std::string header =
                Resources::ReadFile(kAudio / expected.folder / (name + ".wav")).substr(0, 36);
            EXPECT_EQ(header[34], 16) << name << " is not 16-bit";
        }
        EXPECT_EQ(found, expected.names) << "in " << expected.folder;
    }
}

TEST(GeneratedSoundsTest, EffectsAndVoicesStartAndEndInSilence) {
    for (const char* folder : {"SE", "CV"}) {
        for (const auto& clip : LoadClipsInFolder(kAudio / folder)) {
            const auto& s = clip->Samples();
            EXPECT_LT(std::abs(s.front()), 100) << clip->Name();
            EXPECT_LT(std::abs(s.back()), 100) << clip->Name();
        }
    }
}

TEST(GeneratedSoundsTest, MusicLoopsWithoutASeam) {
    auto clip = AudioClip::LoadWav(kAudio / "BGM" / "nobara.wav");
    const auto& s = clip->Samples();
    // The jump from the last sample back to the first must look like any other step.
    int largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    }
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep / 4);
    EXPECT_LT(std::abs(s.front()), 1000);
}

TEST(GeneratedSoundsTest, NoTwoClipsSoundAlike) {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (const char* folder : {"BGM", "SE", "CV"}) {
        for (auto& clip : LoadClipsInFolder(kAudio / folder))
            clips.push_back(clip);
    }
    // Compared over their first half second, level-matched: the mean difference must
    // be a real part of the signal, not a rounding of the same phrase.
    const std::size_t window = 11025;
    for (std::size_t a = 0; a < clips.size(); ++a) {
        for (std::size_t b = a + 1; b < clips.size(); ++b) {
            const auto& x = clips[a]->Samples();
            const auto& y = clips[b]->Samples();
            const std::size_t n = std::min({window, x.size(), y.size()});
            double diff = 0.0, level = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                diff += std::abs(x[i] - y[i]);
                level += std::abs(x[i]) + std::abs(y[i]);
            }
            EXPECT_GT(diff, 0.3 * level) << clips[a]->Name() << " vs " << clips[b]->Name();
        }
    }
}

TEST(GeneratedSoundsTest, GeneratorWritesTheSameBytesEveryTime) {
    const TempDir temp;
    const fs::path again = temp.Path() / "again";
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
    EXPECT_GT(compared, 0u);
}

}  // namespace
}  // namespace engine
