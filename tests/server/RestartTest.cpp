// A second start on the same data folder keeps accounts, certificates and content.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "ServerSuite.h"
#include "server/ShrineServer.h"

namespace shrine::test {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

Json PostTo(int port, const std::filesystem::path& dir, const std::string& endpoint,
            const Fields& fields) {
    // A new client for each call reads the CA file as it is in the folder now, so the second start
    // is checked against whatever certificate it left there.
    HttpClient client(port, dir / "ca.pem");
    const HttpResult result = client.Send("POST", "/api/" + endpoint, HttpClient::Encode(fields));
    EXPECT_EQ(result.status, 200) << endpoint;
    return Json::parse(result.body);
}

TEST(RestartTest, SecondStartKeepsEverythingAndSeedsOnce) {
    const TempDir temp;
    const std::filesystem::path& dir = temp.Path();
    shrine_server::ServerOptions options;
    options.dataDir = dir;
    // Port 0 lets the system choose, so the two starts may differ in port; each block uses what
    // its own Start returned.
    options.port = 0;
    options.requestLog = nullptr;

    Player player;
    size_t prizes = 0;
    {
        // The block ends the first server before the second opens the same folder. Only the
        // player's token and id are carried over.
        shrine_server::ShrineServer first(options);
        const int port = first.Start();
        player.loginToken = PostTo(port, dir, "login/registerLoginToken",
                                   {{"version", "1.0.0"}})["args"]["loginToken"];
        player.userId = PostTo(port, dir, "login/createUser",
                               {{"loginToken", player.loginToken},
                                {"version", "1.0.0"},
                                {"name", "再起動"}})["args"]["userId"];
    }
    const std::string ca = ReadFile(dir / "ca.pem");
    {
        shrine_server::ShrineServer second(options);
        const int port = second.Start();
        // Logs in with the token and id issued by the first server, which works only if the
        // account was read back from the data folder.
        const Json auth = PostTo(
            port, dir, "login/authentication",
            {{"loginToken", player.loginToken}, {"userId", player.userId}, {"version", "1.0.0"}});
        ASSERT_EQ(auth["code"], 0);
        player.sessionToken = auth["args"]["sessionToken"];
        prizes = PostTo(port, dir, "prize/list", ServerSuite::Session(player))["args"]["prizeList"]
                     .size();
    }
    EXPECT_EQ(ReadFile(dir / "ca.pem"), ca);
    // Two starts, yet three prizes: a second seeding that added its rows again would give a larger
    // count.
    EXPECT_EQ(prizes, 3u);
}

}  // namespace
}  // namespace shrine::test
