// A new player's whole first path and their return, through the headless runner's
// scripts, with a screenshot of every screen (written to the build folder for people to
// look at).

#include <gtest/gtest.h>

#include "tests/e2e/E2eFixture.h"

namespace shrine::test {
namespace {

using PlayPath = E2eTest;

TEST_F(PlayPath, ANewPlayerSignsUpReachesEveryPageAndComesBackAsAReturningPlayer) {
    const auto scripts = std::filesystem::path(SHRINE_E2E_DIR) / "scripts";
    auto device = NewDevice();
    Server().Admin({"fault", "set", "login/createUser", "name-error", "9", "--count", "1"});
    Start(device);
    EXPECT_EQ(Game().RunScript(scripts / "play_path.yaml", SHRINE_E2E_SCREENSHOTS), 0);
    // An unknown answer, a name refused for its "!", then the corrected one, all on the
    // first login token.
    EXPECT_EQ(Server().TakeRequests(),
              (Requests{"login/registerLoginToken", "login/createUser", "login/createUser",
                        "login/createUser", "login/authentication"}));

    Start(device);
    EXPECT_EQ(Game().RunScript(scripts / "returning_player.yaml", SHRINE_E2E_SCREENSHOTS), 0);
    EXPECT_EQ(Server().TakeRequests(), (Requests{"login/authentication"}));
}

// The README's example script, as written there; then the same start leads to the coin
// game: a coin into the box, the retry panel, a second play and home again. The plays
// themselves send nothing.
TEST_F(PlayPath, TheReadmeExampleSignsUpAndReachesHome) {
    const auto scripts = std::filesystem::path(SHRINE_E2E_DIR) / "scripts";
    for (const char* script : {"first_login.yaml", "coin_game.yaml"}) {
        Start(NewDevice());
        EXPECT_EQ(Game().RunScript(scripts / script, SHRINE_E2E_SCREENSHOTS), 0) << script;
        EXPECT_EQ(Server().TakeRequests(), (Requests{"login/registerLoginToken", "login/createUser",
                                                     "login/authentication"}))
            << script;
    }
}

}  // namespace
}  // namespace shrine::test
