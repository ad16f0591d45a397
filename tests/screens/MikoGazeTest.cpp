// The maiden's eyes at home, in the real game: outside free mode they follow the pointer a
// moment behind it, and look ahead again once it rests; in free mode the look-at has them.

#include "engine/character/CharacterModel.h"
#include "engine/character/Gaze.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "fortune/Miko.h"
#include "tests/screens/ScreenTest.h"

namespace {

class MikoGaze : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Engine().LoadSceneNow("GameScene");
        Run(0.5f);
    }
    float EyesX() {
        return Object("Miko").GetComponent<engine::CharacterModel>()->Pose().Get("ParamEyeBallX");
    }
    float EyesY() {
        return Object("Miko").GetComponent<engine::CharacterModel>()->Pose().Get("ParamEyeBallY");
    }
    // Her eyes on the screen, in pixels.
    engine::Vector2 Eyes() {
        return engine::Camera::Main()->WorldToScreenPoint(Object("Miko/Eyes").Position()).xy();
    }
    static void Pointer(engine::PointerAction action, engine::Vector2 at) {
        engine::Input::Post({action, at});
    }
};

TEST_F(MikoGaze, HerEyesFollowAMovedPointerAMomentBehindAndComeBackWhenItRests) {
    EXPECT_FLOAT_EQ(EyesX(), 0);
    // Half the screen's half width to her right: her eyes go half way.
    Pointer(engine::PointerAction::Move, Eyes() + engine::Vector2{135, 0});
    Run(1.0f / 60);
    EXPECT_GT(EyesX(), 0);
    EXPECT_LT(EyesX(), 0.1f) << "a moment behind";
    Run(0.15f);
    EXPECT_GT(EyesX(), 0.25f);
    EXPECT_LT(EyesX(), 0.4f);
    Run(0.6f);
    EXPECT_NEAR(EyesX(), 0.5f, 0.02f) << "settled";
    EXPECT_NEAR(EyesY(), 0, 0.02f);
    Run(2.5f);
    EXPECT_NEAR(EyesX(), 0, 0.02f) << "a pointer left alone is let go";
}

TEST_F(MikoGaze, AFingerHeldDownIsFollowedUntilItLiftsAndNotInFreeMode) {
    // Low on the left, clear of her and of the buttons.
    Pointer(engine::PointerAction::Down, {30, 120});
    Run(3);
    EXPECT_LT(EyesX(), -0.5f);
    EXPECT_LT(EyesY(), -0.5f);
    Pointer(engine::PointerAction::Up, {30, 120});
    Run(3);
    EXPECT_NEAR(EyesX(), 0, 0.02f);

    Chara::Miko::Instance()->SwitchFreeMode();
    EXPECT_FALSE(Object("Miko").GetComponent<engine::Gaze>()->IsActiveAndEnabled());
    Chara::Miko::Instance()->SwitchFreeMode();
    EXPECT_TRUE(Object("Miko").GetComponent<engine::Gaze>()->IsActiveAndEnabled());
}

}  // namespace
