// Faults set through the admin command reach the game exactly as asked.

#include <curl/curl.h>

#include "ServerSuite.h"

namespace shrine::test {
namespace {

class FaultInjectionTest : public ServerSuite {};

TEST_F(FaultInjectionTest, EachKindShapesTheReply) {
    const Player player = NewPlayer(UniqueName("故障"));
    const Fields session = Session(player);

    Admin({"fault", "set", "game/ranking", "code", "7"});
    EXPECT_EQ(Post("game/ranking", session)["code"], 7);
    EXPECT_EQ(Post("news/list", session)["code"], 0);  // other endpoints untouched

    Admin({"fault", "set", "game/ranking", "status", "503"});
    EXPECT_EQ(Raw("POST", "game/ranking", HttpClient::Encode(session)).status, 503);

    Admin({"fault", "set", "game/ranking", "non-json"});
    const HttpResult html = Raw("POST", "game/ranking", HttpClient::Encode(session));
    EXPECT_EQ(html.status, 200);
    EXPECT_FALSE(Json::accept(html.body));

    Admin({"fault", "set", "game/ranking", "drop"});
    const HttpResult dropped = Raw("POST", "game/ranking", HttpClient::Encode(session));
    EXPECT_NE(dropped.curlCode, CURLE_OK);

    Admin({"fault", "set", "login/createUser", "name-error", "3"});
    const Json name =
        Post("login/createUser", {{"loginToken", "x"}, {"version", "1.0.0"}, {"name", "ok"}});
    EXPECT_EQ(name["code"], 0);
    EXPECT_EQ(name["args"]["error"], 3);

    Admin({"fault", "clear", "all"});
    EXPECT_EQ(Post("game/ranking", session)["code"], 0);
    EXPECT_EQ(Admin({"fault", "list"}), "");
}

TEST_F(FaultInjectionTest, DelayOutlastsTheClientsTimeout) {
    Admin({"fault", "set", "login/home", "delay", "1500", "--count", "1"});
    HttpClient impatient(Port(), DataDir() / "ca.pem", {.timeoutMs = 300});
    EXPECT_EQ(impatient.Send("POST", "/api/login/home", "").curlCode, CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(Post("login/home", {})["code"], 0);  // the one delay is used up
}

TEST_F(FaultInjectionTest, CountedFaultsRunOut) {
    Admin({"fault", "set", "login/registerLoginToken", "code", "2", "--count", "2"});
    EXPECT_NE(Admin({"fault", "list"}).find("login/registerLoginToken code 2 next 2"),
              std::string::npos);
    for (int expected : {2, 2, 0, 0}) {
        EXPECT_EQ(Post("login/registerLoginToken", {{"version", "1.0.0"}})["code"], expected);
    }
}

TEST_F(FaultInjectionTest, AdminRefusesBadCommands) {
    const std::vector<std::vector<std::string>> bad = {
        {"fault", "set", "no/such", "code", "1"},
        {"fault", "set", "game/ranking", "explode", "1"},
        {"fault", "set", "game/ranking", "status", "42"},
        {"fault", "set", "game/ranking", "code"},
        {"fault", "set", "game/ranking", "code", "1", "--count", "0"},
        {"maintenance", "maybe"},
        {"frobnicate"},
        {"prize", "add", "景品", "-3"},
    };
    for (const auto& args : bad) {
        std::string err;
        EXPECT_EQ(AdminStatus(args, &err), 2) << args[0] << " " << args.back();
        EXPECT_NE(err.find("usage:"), std::string::npos);
    }
    std::string err;
    EXPECT_EQ(AdminStatus({"player", "show", "nobody"}, &err), 1);
    EXPECT_NE(err.find("no player nobody"), std::string::npos);
}

}  // namespace
}  // namespace shrine::test
