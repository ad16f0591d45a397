// Screenshots of the real game compared with the reference pictures in reference/.
// After an intended change of the look, refresh them with scripts/update-screenshots.sh
// and look at every changed picture before committing it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>

#include "ScreenshotDiff.h"
#include "ShrineRunner.h"

namespace shrine::test {
namespace {

namespace fs = std::filesystem;

Picture Filled(int width, int height, uint32_t argb) {
    return {width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, argb)};
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores,
// and must be unique in the suite.
struct DiffCase {
    const char* name;
    std::function<void(Picture&)> change;
    bool acceptable;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DiffCase.
void PrintTo(const DiffCase& c, std::ostream* out) {
    *out << c.name;
}

class ScreenshotDiffTest : public testing::TestWithParam<DiffCase> {};

TEST_P(ScreenshotDiffTest, ToleratesRenderingNoiseButNotMovedBoxes) {
    // The colour channels are low enough that the additions in the cases below never carry into
    // the next channel: 0x3A + 0x28 is 0x62.
    const Picture reference = Filled(100, 100, 0xFF3A2618);
    Picture fresh = reference;
    GetParam().change(fresh);
    const Difference difference = Compare(reference, fresh);
    EXPECT_EQ(difference.Acceptable(), GetParam().acceptable) << difference.Describe();
}

// Starts at pixel 0, so of 10000 pixels a step of 200 changes 50 (0.5 %) and a step of 33 changes
// 304 (3.04 %). The latter has a mean of about 1.92 %, still under its limit, so the far-off share
// alone rejects it.
void Speckle(Picture& p, int everyNth) {
    for (size_t i = 0; i < p.argb.size(); i += static_cast<size_t>(everyNth))
        p.argb[i] = 0xFFFFFFFF;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenshotDiffTest,
    testing::Values(DiffCase{"Identical", [](Picture&) {}, true},
                    // A slightly different renderer: every channel a little off everywhere.
                    DiffCase{"SlightShiftEverywhere",
                             [](Picture& p) {
                                 // Three channels off by 3 give a mean of 9 / 1020, about 0.9 %,
                                 // with no pixel far off.
                                 for (uint32_t& px : p.argb)
                                     px += 0x00030303;
                             },
                             true},
                    // Anti-aliased edges: a few lone pixels far off.
                    DiffCase{"HalfPercentSpeckles", [](Picture& p) { Speckle(p, 200); }, true},
                    DiffCase{"ThreePercentSpeckles", [](Picture& p) { Speckle(p, 33); }, false},
                    // A panel that did not open, or a button that moved: a whole box differs.
                    DiffCase{"MissingBox",
                             [](Picture& p) {
                                 // The box is 40 by 20, so 800 of 10000 pixels, or 8 %, are far
                                 // off.
                                 for (int y = 40; y < 60; ++y)
                                     for (int x = 30; x < 70; ++x)
                                         p.argb[y * p.width + x] = 0xFFF7EFDE;
                             },
                             false},
                    // Text in the wrong colour: far off nowhere, but the mean gives it away.
                    DiffCase{"EverythingSomewhatOff",
                             [](Picture& p) {
                                 // 0x28 is 40, below the far-off threshold of 64, but the mean is
                                 // 120 / 1020, about 11.8 %.
                                 for (uint32_t& px : p.argb)
                                     px += 0x00282828;
                             },
                             false}),
    [](const testing::TestParamInfo<DiffCase>& info) { return std::string(info.param.name); });

// Both pictures have the same number of pixels, so comparing the array lengths would not notice
// the swap.
TEST(ScreenshotDiff, DifferentSizesAreAnError) {
    EXPECT_THROW(Compare(Filled(540, 960, 0), Filled(960, 540, 0)), std::invalid_argument);
}

TEST(ScreenshotDiff, UnreadableFileNamesIt) {
    try {
        LoadPng("/nonexistent/shot.png");
        // FAIL returns from the test and throws nothing, so the handler below does not catch it.
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/shot.png"), std::string::npos);
    }
}

// One name ties together the script, the picture it must write and the reference, so all three are
// renamed together.
struct GoldenCase {
    const char* picture;  // also the script's name, without .yaml
    const char* scene;
};

void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << c.picture;
}

class GoldenScreenshotTest : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenScreenshotTest, MatchesReference) {
    const std::string picture = GetParam().picture;
    const fs::path freshDir = fs::path(SHRINE_FRESH_SHOT_DIR);
    const fs::path fresh = freshDir / (picture + ".png");
    const fs::path reference = fs::path(SHRINE_REFERENCE_SHOT_DIR) / (picture + ".png");
    // Without this, a picture left by an earlier run would satisfy the existence check below.
    // Removing a file that is not there is no error.
    fs::remove(fresh);

    ShrineRunner shrine(SHRINE_BINARY, freshDir);
    const fs::path script = fs::path(SHRINE_SHOT_SCRIPT_DIR) / (picture + ".yaml");
    // ASSERT ends the test here, so a failed script can never refresh the reference further down.
    ASSERT_EQ(shrine.Run(GetParam().scene, script), 0) << "the script " << script << " failed";
    ASSERT_TRUE(fs::exists(fresh)) << "the script wrote no " << fresh;

    // Being set is enough, whatever the value: even 0 refreshes. The test then reports as skipped,
    // since nothing was compared.
    if (std::getenv("SHRINE_UPDATE_SCREENSHOTS")) {
        fs::copy_file(fresh, reference, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "reference refreshed: " << reference;
    }
    // A missing reference makes LoadPng throw, which fails the test; a new case therefore needs
    // one refreshing run first.
    const Difference difference = Compare(LoadPng(reference.string()), LoadPng(fresh.string()));
    EXPECT_TRUE(difference.Acceptable())
        << difference.Describe() << "\n  fresh:     " << fresh << "\n  reference: " << reference;
}

// Every scene that shows something without a server (home, the prize and lottery-result
// scenes ask it first: the screen walk of tests/e2e sees those), then every panel of the gallery.
INSTANTIATE_TEST_SUITE_P(
    Shots, GoldenScreenshotTest,
    testing::Values(
        GoldenCase{"login_scene", "LoginScene"}, GoldenCase{"jump_game_scene", "JumpGameScene"},
        GoldenCase{"new_game_scene", "NewGameScene"},
        GoldenCase{"omikuji_list_scene", "OmikujiListScene"},
        GoldenCase{"omikuji_scene", "OmikujiScene"},
        GoldenCase{"privacy_policy_scene", "PrivacyPolicyScene"},
        GoldenCase{"result_scene", "ResultScene"}, GoldenCase{"setting_scene", "SettingScene"},
        GoldenCase{"terms_scene", "TermsScene"}, GoldenCase{"error_dialog", "PanelGallery"},
        GoldenCase{"return_login_panel", "PanelGallery"}, GoldenCase{"info_dialog", "PanelGallery"},
        GoldenCase{"ad_dialog", "PanelGallery"}, GoldenCase{"news_dialog", "PanelGallery"},
        GoldenCase{"term_panel", "PanelGallery"}, GoldenCase{"start_panel", "PanelGallery"},
        GoldenCase{"omikuji_panel", "PanelGallery"}, GoldenCase{"retry_panel", "PanelGallery"},
        GoldenCase{"terms_panel", "PanelGallery"}, GoldenCase{"ranking_panel", "PanelGallery"},
        GoldenCase{"status_panel", "PanelGallery"}, GoldenCase{"info_menu", "PanelGallery"}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.picture); });

}  // namespace
}  // namespace shrine::test
