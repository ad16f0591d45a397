// The maiden's face at home, in the real game: her mouth follows the voice she speaks, her
// face shows the mood of its line, and no change ever shows two pairs of eyes.

#include <string>
#include <vector>

#include "engine/character/CharacterModel.h"
#include "engine/character/LipSync.h"
#include "shell/AudioManager.h"
#include "tests/screens/ScreenTest.h"

namespace {

class MikoFace : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Engine().LoadSceneNow("GameScene");
        Run(0.5f);
    }
    engine::CharacterModel& Model() {
        return *Object("Miko").GetComponent<engine::CharacterModel>();
    }
    // Her eyes as drawn: every pair is there or not, never half.
    void ExpectWholeEyes() {
        const auto& drawables = Model().Data().drawables;
        for (size_t i = 0; i < drawables.size(); ++i) {
            if (drawables[i].image.find("eyes") == std::string::npos)
                continue;
            const float opacity = Model().Pose().Opacity(i);
            EXPECT_TRUE(opacity == 0 || opacity == 1) << drawables[i].image << " at " << opacity;
        }
    }
};

TEST_F(MikoFace, SheSpeaksWithHerMouthAndSmilesThroughHerLine) {
    AudioManager::Instance()->PlaySE("yorokobi", 0);
    float widest = 0;
    bool shot = false;
    for (int frame = 0; frame < 60 * 3; ++frame) {
        Run(1.0f / 60);
        widest = std::max(widest, Param("Miko", "ParamMouthOpen"));
        if (!shot && Param("Miko", "ParamMouthOpen") > 0.8f && Param("Miko", "ParamSmile") == 1) {
            Screenshot("miko_speaking.png");
            shot = true;
        }
        ExpectWholeEyes();
    }
    EXPECT_TRUE(shot) << "her mouth was wide open mid-line, smiling";
    EXPECT_FALSE(Object("Miko").GetComponent<engine::LipSync>()->Speaking());
    EXPECT_FLOAT_EQ(Param("Miko", "ParamMouthOpen"), 0) << "closed once the line is done";
    Run(0.3f);
    EXPECT_FLOAT_EQ(Param("Miko", "ParamSmile"), 0) << "and her face is plain again";
}

TEST_F(MikoFace, AStoppedVoiceClosesHerMouthAtOnce) {
    AudioManager::Instance()->PlaySE("n1", 0);
    Run(0.3f);
    ASSERT_TRUE(Object("Miko").GetComponent<engine::LipSync>()->Speaking());
    AudioManager::Instance()->StopSE();
    Run(2.0f / 60);
    EXPECT_FALSE(Object("Miko").GetComponent<engine::LipSync>()->Speaking());
    EXPECT_FLOAT_EQ(Param("Miko", "ParamMouthOpen"), 0);
}

// Blinks, and lines of every mood one after the other, mid-fade: the eyes swap whole.
TEST_F(MikoFace, NoChangeOfHerFaceShowsTwoPairsOfEyes) {
    for (const char* voice : {"n1", "1", "n14", "n24", "n17"}) {
        AudioManager::Instance()->PlaySE(voice, 0);
        for (int frame = 0; frame < 40; ++frame) {
            Run(1.0f / 60);
            ExpectWholeEyes();
        }
    }
    for (int frame = 0; frame < 60 * 7; ++frame) {
        Run(1.0f / 60);
        ExpectWholeEyes();
    }
}

}  // namespace
