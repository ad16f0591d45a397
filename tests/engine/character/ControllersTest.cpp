// The look-at and sway controllers as the model runs them each frame.

#include <gtest/gtest.h>

#include <cmath>

#include "CharacterFixture.h"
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
