// The script runner's own steps against the real game, headless and offline: what a
// script can say, and what it prints when a step does not hold.

#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/GameApp.h"
#include "tests/support/TempDir.h"

namespace shrine::test {
namespace {

class ScriptRunnerTest : public ::testing::Test {
  protected:
    // Runs `script` from a fresh device on the title screen; returns the exit status.
    int Run(const std::string& script) {
        // The stream is a temporary, destroyed at the end of this statement, so the script is
        // flushed and closed before the runner opens it.
        std::ofstream(dir_.File("script.yaml")) << script;
        AppOptions options;
        options.headless = true;
        options.dataDir = dir_.File("data");
        // Opened before the game is built, so the runner can also see what is logged during
        // startup.
        engine::LogCapture log;
        GameApp app(options);
        // Every capture has to be closed by GetCapturedStderr before the next begins, since
        // GoogleTest aborts on a second open one. The text is kept in errors_, so Errors() always
        // speaks of the latest Run.
        testing::internal::CaptureStderr();
        int status = ScriptRunner(app, log).Run(dir_.File("script.yaml"), dir_.File("shots"));
        errors_ = testing::internal::GetCapturedStderr();
        return status;
    }
    const std::string& Errors() const { return errors_; }

  private:
    TempDir dir_;
    std::string errors_;
};

// The second text is the beginning of the first. If typing appended, the field would hold
// "みこ見習いですみこ" and the last step would fail.
TEST_F(ScriptRunnerTest, TypeReplacesWhatTheFieldHeld) {
    EXPECT_EQ(Run(R"(
- tap: StartButton
- seconds: 0.4
- type: {object: UserNameField, text: "みこ見習いです"}
- type: {object: UserNameField, text: "みこ"}
- expect_text: {object: UserNameField, equals: "みこ"}
)"),
              0)
        << Errors();
}

TEST_F(ScriptRunnerTest, WaitStepsFramesUntilTheExpectationHolds) {
    EXPECT_EQ(Run(R"(
- tap: StartButton
- wait: {for: {expect_active: {object: TermPanel, active: true}}, timeout: 1}
- wait: {for: {expect_played: hyoushigi1}, timeout: 0.1}
)"),
              0)
        << Errors();
}

TEST_F(ScriptRunnerTest, AWaitThatTimesOutNamesItsStepAndWhatItSaw) {
    EXPECT_EQ(Run("- frames: 1\n- wait: {for: {expect_scene: GameScene}, timeout: 0.5}\n"), 1);
    EXPECT_NE(Errors().find(":2: step 2 (wait: {for: {expect_scene: GameScene}, timeout: 0.5})"),
              std::string::npos)
        << Errors();
    EXPECT_NE(Errors().find("still not after 30 frames: the scene is 'LoginScene'"),
              std::string::npos)
        << Errors();
}

TEST_F(ScriptRunnerTest, BadStepsFailWithTheirLine) {
    struct Case {
        const char* script;
        int status;
        const char* message;
    };
    // Status 1 means that a step was refused or did not hold, status 2 that the file could not be
    // read as a list of steps at all. An unknown step is therefore 1, while a map at the top level
    // or an unclosed bracket is 2.
    const Case cases[] = {
        {"- wait: {for: {tap: StartButton}, timeout: 1}\n", 1, "'tap' is not an expect step"},
        {"- wait: {for: {expect_scene: LoginScene}}\n", 1, "needs 'timeout'"},
        {"- frames: many\n", 1, "expected a frame count, not 'many'"},
        {"- swipe: {from: [1, 2], to: 3}\n", 1, "expected [X, Y], not '3'"},
        {"- fly: high\n", 1, "unknown step 'fly'"},
        {"- {frames: 1, seconds: 1}\n", 1, "a step is a one-key map"},
        {"tap: StartButton\n", 2, "a script is a list of steps"},
        {"- tap: [unclosed\n", 2, "script.yaml:"},
    };
    for (const Case& c : cases) {
        // Run comes first because it replaces the text that Errors() returns on the next line.
        EXPECT_EQ(Run(c.script), c.status) << c.script;
        EXPECT_NE(Errors().find(c.message), std::string::npos) << c.script << Errors();
    }
}

}  // namespace
}  // namespace shrine::test
