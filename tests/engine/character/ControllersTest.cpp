// The look-at and sway controllers as the model runs them each frame.

#include <gtest/gtest.h>

#include <cmath>

#include "CharacterFixture.h"
#include "engine/character/Gaze.h"
#include "engine/character/LookAtController.h"
#include "engine/character/LookTarget.h"
#include "engine/character/PhysicsController.h"

namespace shrine::test {
using namespace engine;
namespace {

// Deriving from Component lets it be attached to an object, while LookTarget supplies what the
// look-at asks for. Both answers are plain fields, so a test can move the target or switch it off
// between frames.
class FixedTarget : public Component, public LookTarget {
  public:
    Vector3 position;
    bool active = true;
    Vector3 GetPosition() const override { return position; }
    bool IsActive() const override { return active; }
};

using ControllersTest = CharacterFixture;

TEST_F(ControllersTest, TheHeadEasesTowardsTheTargetAndBackWhenItGoes) {
    CharacterModel& model = MakeModel();
    GameObject& targetObject = CreateObject("Target");
    auto& target = targetObject.AddComponent<FixedTarget>();
    target.position = {0.5f, 0, 0};
    model.gameObject().AddComponent<LookAtController>().Target = Ref(&targetObject);
    Frame();
    const float first = model.Pose().Get("Turn");
    EXPECT_GT(first, 0);
    Run(0.5f);
    // The test model scales the x axis by 90, so a target at x 0.5 settles at 0.5 * 90 = 45. The
    // first frame only has to show movement in that direction.
    EXPECT_NEAR(model.Pose().Get("Turn"), 45, 0.5f);
    target.active = false;
    Run(0.5f);
    EXPECT_NEAR(model.Pose().Get("Turn"), 0, 0.5f);
}

// The gaze's time constant is 0.15 s: a share 1 - e^(-t/0.15) of a jump is made after t.
TEST_F(ControllersTest, TheGazeLagsBehindAJumpOfItsTargetThenSettlesAndComesBack) {
    CharacterModel& model = MakeModel();
    GameObject& targetObject = CreateObject("Target");
    auto& target = targetObject.AddComponent<FixedTarget>();
    target.position = {1, 0, 0};
    model.gameObject().AddComponent<Gaze>().Target = Ref(&targetObject);
    struct After {
        int frames;
        float turn;  // of the binding's 10
    };
    int done = 0;
    for (const After& after :
         {After{1, 10 * (1 - std::exp(-1 / 9.0f))}, After{9, 10 * (1 - std::exp(-1.0f))},
          After{18, 10 * (1 - std::exp(-2.0f))}, After{60, 10}}) {
        for (; done < after.frames; ++done)
            Frame();
        EXPECT_NEAR(model.Pose().Get("Turn"), after.turn, 0.05f) << after.frames << " frames";
    }
    // Beyond the screen is as far as the eyes go.
    target.position = {-5, 0, 0};
    Run(1);
    EXPECT_NEAR(model.Pose().Get("Turn"), -10, 0.05f);
    target.active = false;
    Frame();
    EXPECT_NEAR(model.Pose().Get("Turn"), -10 * std::exp(-1 / 9.0f), 0.05f) << "no snap back";
    Run(1);
    EXPECT_NEAR(model.Pose().Get("Turn"), 0, 0.05f) << "at rest again";
}

// Lift is moved by the running motion every frame, Turn by none: the look adds to both
// without piling up, and a disabled gaze leaves the motion's values.
TEST_F(ControllersTest, TheGazeAddsToTheMotionAndLetsGoWhenDisabled) {
    CharacterModel& model = MakeModel(true);
    GameObject& targetObject = CreateObject("Target");
    auto& target = targetObject.AddComponent<FixedTarget>();
    target.position = {0.5f, 1, 0};
    auto& gaze = model.gameObject().AddComponent<Gaze>();
    gaze.Target = Ref(&targetObject);
    Run(2);
    EXPECT_NEAR(model.Pose().Get("Turn"), 5, 0.05f);
    EXPECT_NEAR(model.Pose().Get("Lift"), 20, 0.05f);
    Run(2);
    EXPECT_NEAR(model.Pose().Get("Turn"), 5, 0.05f) << "the same look, the same turn";
    EXPECT_NEAR(model.Pose().Get("Lift"), 20, 0.05f);
    gaze.SetEnabled(false);
    Frame();
    EXPECT_FLOAT_EQ(model.Pose().Get("Turn"), 0);
    EXPECT_FLOAT_EQ(model.Pose().Get("Lift"), 0);
}

TEST_F(ControllersTest, APendulumSwingsAfterAMoveAndSettles) {
    CharacterModel& model = MakeModel();
    auto& physics = model.gameObject().AddComponent<PhysicsController>();
    Run(0.2f);
    EXPECT_FLOAT_EQ(model.Pose().Get("Swing"), 0);
    // A quick turn throws the bob the other way, then it comes back to rest.
    for (int i = 1; i <= 6; ++i) {
        // Six steps of 15 reach 90 in a tenth of a second, fast enough to set the pendulum going.
        model.Pose().Set("Turn", 15.0f * static_cast<float>(i));
        Frame();
    }
    float largest = 0;
    for (int i = 0; i < 60; ++i) {
        Frame();
        // The absolute value makes the peak count whichever way the bob swings.
        largest = std::max(largest, std::abs(model.Pose().Get("Swing")));
    }
    EXPECT_GT(largest, 1);
    Run(6);
    EXPECT_NEAR(model.Pose().Get("Swing"), 0, 0.05f);
    EXPECT_NEAR(physics.Swings()[0].velocity, 0, 0.01f);

    model.Pose().Set("Turn", 0);
    Run(0.3f);
    physics.SetEnabled(false);
    // No frame runs after the disabling, so the reset to 0 must happen at once, in the middle of a
    // swing.
    EXPECT_FLOAT_EQ(model.Pose().Get("Swing"), 0) << "disabled, the sway lets go";
}

}  // namespace
}  // namespace shrine::test
