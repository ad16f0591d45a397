// The cat: its jumps, what it counts and its one crash report.

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "tests/games/JumpGameFixture.h"

namespace {

// Plays the running jump game with taps and with course objects dropped right onto the cat, so
// that contacts need no wait for the course to bring them. A tap only leaves a request in
// inputJump_, which a later physics step turns into speed; tests therefore call UntilJumped()
// before reading the velocity, and run a few frames after AtTheCat() for the contact to be
// handled. Outcomes are read from the cat, the course, the distance text, the recorded sounds and
// the requests sent to the scripted server.
class CatTest : public JumpGameTest {
  protected:
    // Frames until the requested jump has been applied by a physics step.
    void UntilJumped() {
        // A frame shorter than the physics step may run no step at all, so up to three are allowed
        // before the pending request counts as a failure.
        for (int i = 0; i < 3 && TheCat().inputJump_; ++i)
            Frames(1);
        ASSERT_FALSE(TheCat().inputJump_);
    }
    // A course object from its template, put where the cat is.
    engine::GameObject& AtTheCat(const std::shared_ptr<engine::Prefab>& prefab) {
        engine::GameObject& made = engine::LayoutLoader::Instantiate(*prefab);
        made.SetPosition(Object("CharaObject").Position());
        return made;
    }
    int JumpsHeard() const {
        int jumps = 0;
        // Only starts of the jump clip count, over the whole recording, so tests compare running
        // totals and not the sounds since the last tap.
        for (const auto& event : app->Recorder()->Events())
            jumps += event.kind == engine::AudioEventKind::Start && event.clip == "jump1";
        return jumps;
    }
};

TEST_F(CatTest, AJumpStartsFromVerticalRestWhetherTheCatRisesOrFalls) {
    Tap();
    UntilJumped();
    const float fromRest = Body().Velocity().y;
    // 200 for one 0.02 s step on the layout's mass, less that step's gravity.
    EXPECT_NEAR(fromRest, 200 * 0.02f / Body().Mass() - 9.81f * Body().GravityScale() * 0.02f,
                1e-3);
    Frames(3);
    ASSERT_GT(Body().Velocity().y, 0);  // still rising
    Tap();
    UntilJumped();
    // The same speed as from rest means the old vertical speed is dropped before the push. If it
    // were kept, a jump while rising would come out faster and one while falling slower.
    EXPECT_NEAR(Body().Velocity().y, fromRest, 1e-3);
    Run(0.5f);
    ASSERT_LT(Body().Velocity().y, 0);  // falling
    Tap();
    UntilJumped();
    EXPECT_NEAR(Body().Velocity().y, fromRest, 1e-3);
    EXPECT_EQ(JumpsHeard(), 3);
}

TEST_F(CatTest, TwoTapsInOneFrameMakeOneJump) {
    Tap();
    UntilJumped();
    // One tap's speed is the measure: if both taps of the pair below pushed, the cat would leave
    // faster than this.
    const float single = Body().Velocity().y;
    Run(0.5f);
    Tap(2);
    UntilJumped();
    EXPECT_NEAR(Body().Velocity().y, single, 1e-3);
    // Two more frames give a wrongly kept second request time to be heard; the total of 2 is one
    // sound for each jump.
    Frames(2);
    EXPECT_EQ(JumpsHeard(), 2);
}

TEST_F(CatTest, ACoinIsCountedAndTakenAndTheDistanceStays) {
    Tap();
    AtTheCat(Course().CoinTemplate);
    Frames(2);
    EXPECT_EQ(TheCat().CoinPoint, 1);
    EXPECT_TRUE(OnCourse("Coin").empty());
    EXPECT_EQ(app->GetEngine().FindByPathEnd("JumpCoin", false), nullptr);
    // The text shows distance, so a coin must leave it at 0.
    EXPECT_EQ(Object("text2").GetComponent<engine::Text>()->text, "0");
    EXPECT_FALSE(Course().GetEndFlg());
}

TEST_F(CatTest, AScoreLineCountsOnePointOfDistance) {
    Tap();
    AtTheCat(Course().scoreUpLineTemplate_);
    Frames(2);
    EXPECT_EQ(TheCat().RunPoint, 1);
    EXPECT_EQ(Course().RunPoint, 1);
    EXPECT_EQ(Object("text2").GetComponent<engine::Text>()->text, "1");
    EXPECT_FALSE(Course().GetEndFlg());
}

TEST_F(CatTest, TheFirstObstacleEndsTheGameOnceAndNoJumpFollows) {
    // The crash sends two requests, the record and the coin exchange, and this one default reply
    // has to serve both.
    server.SetDefaultReply(Reply(
        R"({"code":0,"args":{"coin":1,"ticket":0,"record":2,"version":"0.0.0","mainteFlg":false}})"));
    Tap();
    AtTheCat(Course().scoreUpLineTemplate_);
    // The first line is handled before the second is placed, so the two are met one after the
    // other and give the 2 points reported below.
    Frames(2);
    AtTheCat(Course().scoreUpLineTemplate_);
    AtTheCat(Course().CoinTemplate);
    Frames(2);
    AtTheCat(Course().obstacleLowerTemplate_);
    Frames(2);
    EXPECT_TRUE(Course().GetEndFlg());
    EXPECT_EQ(Course().ReportedPoint(), 2);
    EXPECT_EQ(Course().ReportedCoins(), 1);
    // A second obstacle after the end must not report again, which is why exactly one request of
    // each kind is expected below.
    AtTheCat(Course().obstacleUpperTemplate_);
    Frames(2);
    const int jumps = JumpsHeard();
    const float rising = Body().Velocity().y;
    Tap();
    Frames(2);
    EXPECT_EQ(JumpsHeard(), jumps);
    EXPECT_LT(Body().Velocity().y, rising);  // gravity only
    ASSERT_EQ(Sent("game/record").size(), 1u);
    EXPECT_EQ(Field(Sent("game/record")[0], "record"), "2");
    ASSERT_EQ(Sent("fortune/exchange").size(), 1u);
    EXPECT_EQ(Field(Sent("fortune/exchange")[0], "coin"), "1");
}

}  // namespace
