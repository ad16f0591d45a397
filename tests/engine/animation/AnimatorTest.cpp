/*
 * Checks that an Animator turns a motion file's curves into values on its own object. The fixture
 * writes the motions to a temporary folder, makes that folder the resource root, and puts an
 * Animator beside a Recorder that receives the values. The tests then step the engine at 60 frames
 * a second and compare the recorded values with points worked out from the curves. Malformed
 * motion sets are parsed directly, without an engine.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/animation/AnimatedProperties.h"
#include "engine/core/Engine.h"
#include "engine/core/LayoutNode.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// Keys are pairs of time and value. idle lasts 2 s and loops; wave lasts 1 s, does not loop, and
// peaks at 40 halfway.
constexpr const char* kMotions = R"(
default: idle
states:
  - name: idle
    loop: true
    curves: {Breath: [[0, 0], [1, 1], [2, 0]]}
  - name: wave
    curves: {Arm: [[0, 0], [0.5, 40], [1, 0]]}
)";

class Recorder : public Component, public AnimatedProperties {
  public:
    std::map<std::string, float> values;
    void SetAnimatedValue(const std::string& name, float value) override { values[name] = value; }
};

class AnimatorTest : public ::testing::Test {
  protected:
    AnimatorTest() {
        previousRoots_ = Resources::Roots();
        std::ofstream(dir_.Path() / "motions.yaml") << kMotions;
        Resources::SetRoots({dir_.Path()});
        GameObject& object = CreateObject("Dancer");
        // The object stays inactive while it is put together, so the animator does not come alive
        // before its controller is set.
        object.SetActive(false);
        recorder = &object.AddComponent<Recorder>();
        animator = &object.AddComponent<Animator>();
        animator->controller = "motions";
        object.SetActive(true);
    }
    // The resource roots are shared by the whole process, so they are put back for the tests that
    // follow.
    ~AnimatorTest() override { Resources::SetRoots(previousRoots_); }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
            engine.Frame(1.0f / 60);
    }

    shrine::test::TempDir dir_;
    std::vector<std::filesystem::path> previousRoots_;
    Engine engine;
    Recorder* recorder = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndLoopsIt) {
    Run(1.0f);
    EXPECT_EQ(animator->CurrentState(), "idle");
    EXPECT_NEAR(recorder->values["Breath"], 1, 0.01f);
    Run(1.5f);
    // 2.5 s in a 2 s loop is 0.5 s into the second round, where Breath is halfway up from 0 to 1.
    EXPECT_NEAR(animator->StateTime(), 0.5f, 0.02f);
    EXPECT_NEAR(recorder->values["Breath"], 0.5f, 0.02f);
}

TEST_F(AnimatorTest, APlayedStateRunsOnceThenHandsBackToTheDefault) {
    Run(0.3f);
    animator->Play("wave");
    Run(0.5f);
    EXPECT_EQ(animator->CurrentState(), "wave");
    EXPECT_NEAR(recorder->values["Arm"], 40, 0.5f);
    // With the 0.5 s before, that makes 1.1 s, past the end of the 1 s wave. Arm must be left on
    // its last key, 0.
    Run(0.6f);
    EXPECT_EQ(animator->CurrentState(), "idle");
    EXPECT_FLOAT_EQ(recorder->values["Arm"], 0);
}

TEST_F(AnimatorTest, DisabledItWritesNothingAndItsTimeStandsStill) {
    animator->Play("wave");
    Run(0.25f);
    animator->SetEnabled(false);
    const float arm = recorder->values["Arm"];
    const float time = animator->StateTime();
    Run(1.0f);
    EXPECT_FLOAT_EQ(recorder->values["Arm"], arm);
    EXPECT_FLOAT_EQ(animator->StateTime(), time);
    // A state played while disabled shows once it runs again.
    animator->Play("wave");
    animator->SetEnabled(true);
    // Playing wave again starts it from 0, so 0.5 s reaches the peak of 40. Had it gone on from
    // 0.25 s, it would be at 0.75 s and Arm at 20.
    Run(0.5f);
    EXPECT_NEAR(recorder->values["Arm"], 40, 0.5f);
}

TEST_F(AnimatorTest, AnUnknownStateIsReportedAndChangesNothing) {
    LogCapture log;
    animator->Play("dance");
    EXPECT_EQ(animator->CurrentState(), "idle");
    EXPECT_TRUE(log.Contains("no state 'dance'"));
}

TEST(MotionSetTest, KeysOutOfOrderAndUnknownHandOversAreRefused) {
    // The first text has a key at 1 before one at 0; the second hands over to a state b that is
    // not in the set.
    for (const char* text : {"states: [{name: a, curves: {X: [[1, 0], [0, 1]]}}]",
                             "states: [{name: a, next: b, curves: {X: [[0, 0]]}}]"}) {
        EXPECT_THROW(MotionSet::Parse(LayoutNode::Parse(text, "m.yaml"), "m.yaml"), LayoutError)
            << text;
    }
}

}  // namespace
}  // namespace engine
