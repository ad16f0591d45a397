// The login as an operator with several machines runs it: the game talks to nginx, which
// hands each request to one of two server instances on one PostgreSQL database.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/store/SecurePrefs.h"
#include "tests/e2e/GameSession.h"
#include "tests/support/NginxProcess.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPostgres.h"

namespace shrine::test {
namespace {

std::vector<std::string> Sorted(std::vector<std::string> requests) {
    std::sort(requests.begin(), requests.end());
    return requests;
}

TEST(ScaledLogin, FirstAndReturningStartsThroughNginxToTwoInstances) {
    const auto cluster = TestPostgres::Cluster();
    ASSERT_TRUE(cluster) << "runs on the PostgreSQL cluster that ctest starts";
    const TempDir root;
    const TestPostgres database(*cluster);
    // The second instance shares the first's data folder, so both serve its certificate.
    ServerProcess first(root.Path() / "server", database.Url());
    ServerProcess second(root.Path() / "server", database.Url());
    const NginxProcess nginx(root.Path() / "server", {first.Port(), second.Port()},
                             root.Path() / "nginx");
    const auto device = root.Path() / "device";
    auto taken = [&] {
        auto requests = first.TakeRequests();
        const auto more = second.TakeRequests();
        EXPECT_FALSE(requests.empty() || more.empty()) << "one instance served them all";
        requests.insert(requests.end(), more.begin(), more.end());
        return Sorted(requests);
    };

    std::string firstSession;
    {
        GameSession game(nginx.BaseUrl(), first.CaFile(), device);
        game.Run(0.1f);
        game.ConsentAs("分散の巫女");
        game.Run(1.0f);
        EXPECT_EQ(game.Scene(), "GameScene");
        firstSession = engine::SecurePrefs::GetString("SessionToken");
        EXPECT_FALSE(firstSession.empty());
    }
    EXPECT_EQ(taken(),
              Sorted({"login/registerLoginToken", "login/createUser", "login/authentication"}));

    // Made on one instance, the account logs in through either; the fresh session works on
    // the other as well.
    GameSession game(nginx.BaseUrl(), first.CaFile(), device);
    game.Run(0.1f);
    game.Tap("StartButton");
    game.Run(0.4f);
    game.Tap("ConsentButton");
    game.Run(1.0f);
    EXPECT_EQ(game.Scene(), "GameScene");
    EXPECT_NE(engine::SecurePrefs::GetString("SessionToken"), firstSession);
}

}  // namespace
}  // namespace shrine::test
