// The tuning: every gap can be flown through at 60 frames a second, and the cat that stops
// flapping falls to the ground and ends the game.

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "tests/games/JumpGameFixture.h"

namespace {

using Playability = JumpGameTest;

TEST_F(Playability, ASimplePilotPassesFortyGapsWithEachSeed) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        engine::Random::Seed(seed);
        app->GetEngine().LoadSceneNow("JumpGameScene");
        Tap();
        EXPECT_TRUE(JumpPilot(*app).Fly(40, 0, 90))
            << "seed " << seed << ": crashed after " << TheCat().RunPoint << " gaps";
    }
}

TEST_F(Playability, ACatThatStopsFlappingFallsAndTheResultPanelShows) {
    server.SetDefaultReply(Reply(
        R"({"code":0,"args":{"record":1,"coin":1,"ticket":0,"version":"0.0.0","mainteFlg":false}})"));
    Tap();
    ASSERT_TRUE(JumpPilot(*app).Fly(1));
    Run(3);
    EXPECT_TRUE(Course().GetEndFlg());
    EXPECT_TRUE(Object("ResultPanel").ActiveInHierarchy());
    EXPECT_EQ(Object("ResultPanel/Frame/DistanceText").GetComponent<engine::Text>()->text, "1");
}

}  // namespace
