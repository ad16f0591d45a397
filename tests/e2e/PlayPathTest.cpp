// A new player's whole first path, through the headless runner's script, with a
// screenshot of every screen (written to the build folder for people to look at).

#include <gtest/gtest.h>

#include "tests/e2e/E2eFixture.h"

namespace shrine::e2e {
namespace {

using PlayPath = E2eTest;

TEST_F(PlayPath, ANewPlayerAcceptsTheTermsArrivesHomeAndReachesEveryPage) {
    Start(NewDevice());
    EXPECT_EQ(Game().RunScript(std::filesystem::path(SHRINE_E2E_DIR) / "scripts/play_path.yaml",
                               SHRINE_E2E_SCREENSHOTS),
              0);
    EXPECT_EQ(Server().TakeRequests(),
              (Requests{"login/registerLoginToken", "login/createUser", "login/authentication"}));
}

// The README's example script, as written there.
TEST_F(PlayPath, TheReadmeExampleSignsUpAndReachesHome) {
    Start(NewDevice());
    EXPECT_EQ(Game().RunScript(std::filesystem::path(SHRINE_E2E_DIR) / "scripts/first_login.yaml",
                               SHRINE_E2E_SCREENSHOTS),
              0);
    EXPECT_EQ(Server().TakeRequests(),
              (Requests{"login/registerLoginToken", "login/createUser", "login/authentication"}));
}

}  // namespace
}  // namespace shrine::e2e
