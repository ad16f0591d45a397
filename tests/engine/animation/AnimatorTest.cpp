/*
 * Tests the player of named motion states, whose curves are read from YAML and written to a
 * component as values by name. The fixture puts a motion file in a temporary folder, makes that
 * folder the resource root and builds one object with an animator and a recorder. Tests ask for a
 * state, run frames at 60 a second and read back the state, its time, its weight and the recorded
 * values. The resource roots are shared, so they are put back afterwards. The last test needs no
 * object and parses motion texts directly.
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

// Each key is a time in seconds and a value. Breath climbs from 0 to 1 and is back at 0 after two
// seconds; wave has Arm at 40 halfway through its one second; hold keeps Arm at 20 for two. The
// numbers expected below are read off these keys, so a changed key changes them too.
constexpr const char* kMotions = R"(
default: idle
states:
  - name: idle
    loop: true
    curves: {Breath: [[0, 0], [1, 1], [2, 0]]}
  - name: wave
    curves: {Arm: [[0, 0], [0.5, 40], [1, 0]]}
  - name: hold
    priority: 1
    curves: {Arm: [[0, 20], [2, 20]]}
)";

// Keeps the last value written under each name. Reading a name that was never written gives 0,
// since the map's operator[] adds it.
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
        // The roots must point at the folder before the object goes active, because the controller
        // is given by bare name.
        Resources::SetRoots({dir_.Path()});
        GameObject& object = CreateObject("Dancer");
        // Inactive while it is put together, so the animator does not start before its controller
        // is named and the recorder is there to be written to.
        object.SetActive(false);
        recorder = &object.AddComponent<Recorder>();
        animator = &object.AddComponent<Animator>();
        animator->controller = "motions";
        object.SetActive(true);
    }
    ~AnimatorTest() override { Resources::SetRoots(previousRoots_); }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame; plain truncation would drop a frame whenever
        // the product falls just under a whole number.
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
    // 1.0 + 1.5 = 2.5 seconds in a loop of 2, so the time is 0.5 and Breath is halfway up again.
    EXPECT_NEAR(animator->StateTime(), 0.5f, 0.02f);
    EXPECT_NEAR(recorder->values["Breath"], 0.5f, 0.02f);
}

TEST_F(AnimatorTest, APlayedStateRunsOnceThenHandsBackToTheDefault) {
    Run(0.3f);
    animator->Play("wave");
    Run(0.5f);
    EXPECT_EQ(animator->CurrentState(), "wave");
    EXPECT_NEAR(recorder->values["Arm"], 40, 0.5f);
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
    Run(0.5f);
    EXPECT_NEAR(recorder->values["Arm"], 40, 0.5f);
}

// A new state takes over over the cross-fade: what only the old one moved goes to rest.
TEST_F(AnimatorTest, ANewStateFadesInWhileTheOldFadesOut) {
    animator->crossFade = 0.2f;
    Run(1.0f);  // idle at its breath's top
    animator->Play("hold");
    EXPECT_FLOAT_EQ(animator->Weight(), 0);
    struct Step {
        float seconds, weight, arm, breath;
    };
    // Halfway through the 0.2 s fade the weight is 0.5, so Arm is 20 x 0.5 = 10. Breath may be 0.5
    // or, if idle moves on to 0.9 meanwhile, 0.45; the tolerance of 0.06 takes both.
    for (Step s : {Step{0.1f, 0.5f, 10, 0.5f}, Step{0.1f, 1, 20, 0}, Step{0.5f, 1, 20, 0}}) {
        Run(s.seconds);
        EXPECT_NEAR(animator->Weight(), s.weight, 0.02f);
        EXPECT_NEAR(recorder->values["Arm"], s.arm, 0.5f);
        EXPECT_NEAR(recorder->values["Breath"], s.breath, 0.06f);
    }
}

TEST_F(AnimatorTest, ALowerPriorityWaitsForTheHigherToEnd) {
    animator->Play("hold");
    Run(0.5f);
    animator->Play("wave");
    EXPECT_EQ(animator->CurrentState(), "hold") << "a reaction over the idle";
    Run(1.6f);
    // hold ends after 2.0 of these 2.1 seconds and idle follows, not wave: the request turned down
    // earlier is not kept for later.
    EXPECT_EQ(animator->CurrentState(), "idle");
    animator->Play("wave");
    EXPECT_EQ(animator->CurrentState(), "wave");
    animator->Play("hold");
    EXPECT_EQ(animator->CurrentState(), "hold") << "a higher one goes over a lower";
}

TEST_F(AnimatorTest, AnUnknownStateIsReportedAndChangesNothing) {
    LogCapture log;
    animator->Play("dance");
    EXPECT_EQ(animator->CurrentState(), "idle");
    EXPECT_TRUE(log.Contains("no state 'dance'"));
}

TEST(MotionSetTest, KeysOutOfOrderAndUnknownHandOversAreRefused) {
    // The first text has a key at time 1 before one at time 0; the second hands over to a state b
    // that it does not define.
    for (const char* text : {"states: [{name: a, curves: {X: [[1, 0], [0, 1]]}}]",
                             "states: [{name: a, next: b, curves: {X: [[0, 0]]}}]"}) {
        EXPECT_THROW(MotionSet::Parse(LayoutNode::Parse(text, "m.yaml"), "m.yaml"), LayoutError)
            << text;
    }
}

}  // namespace
}  // namespace engine
