// The app going to the background and coming back, and the GPU losing its textures, as a
// phone does them to the real game (headless, through the script runner's device steps).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/GameApp.h"
#include "app/ScriptRunner.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/store/Prefs.h"
#include "engine/store/Store.h"
#include "tests/support/TempDir.h"

namespace shrine::test {
namespace {

class AppLifecycle : public ::testing::Test {
  protected:
    AppLifecycle() : app_(Options()) {}

    AppOptions Options() const {
        AppOptions options;
        options.headless = true;
        options.dataDir = dir_.File("data");
        return options;
    }
    int Run(const std::string& script) {
        std::ofstream(dir_.File("script.yaml")) << script;
        return ScriptRunner(app_, log_).Run(dir_.File("script.yaml"), dir_.File("shots"));
    }
    double Now() { return app_.GetEngine().GetTime().time; }
    std::string Shot(const std::string& name) {
        std::ifstream file(dir_.File("shots/" + name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    TempDir dir_;
    engine::LogCapture log_;
    GameApp app_;
};

// A volume change is written without a save; a phone that ends the app while it is away
// must not take it along.
TEST_F(AppLifecycle, AwayTheStoreIsOnDiskTheSoundHeldAndTheGameStill) {
    ASSERT_EQ(Run("- seconds: 0.5\n"), 0);
    engine::Prefs::SetFloat("BGM_VOLUME_KEY", 0.25f);
    const double before = Now();
    ASSERT_EQ(Run("- device: background\n- seconds: 1\n"), 0);
    EXPECT_EQ(Now(), before);
    EXPECT_TRUE(app_.Recorder()->OutputHeld());
    {
        engine::Store onDisk(dir_.Path() / "data");
        const engine::PrefValue* volume = onDisk.Find(engine::PrefSpace::Plain, "BGM_VOLUME_KEY");
        ASSERT_NE(volume, nullptr);
        EXPECT_EQ(std::get<float>(*volume), 0.25f);
    }
    ASSERT_EQ(Run("- device: foreground\n- seconds: 0.5\n"), 0);
    EXPECT_GT(Now(), before);
    EXPECT_FALSE(app_.Recorder()->OutputHeld());
}

TEST_F(AppLifecycle, ARenderResetLeavesTheScreenAsItWas) {
    ASSERT_EQ(Run("- seconds: 0.5\n- screenshot: before.png\n- device: render-reset\n"
                  "- screenshot: after.png\n- device: sideways\n"),
              1);
    EXPECT_TRUE(log_.Contains("the render device was reset")) << log_.Joined();
    ASSERT_FALSE(Shot("before.png").empty());
    EXPECT_EQ(Shot("after.png"), Shot("before.png"));
}

}  // namespace
}  // namespace shrine::test
