// The limits against abuse: each refuses with its code and changes nothing.

#include "ServerSuite.h"

namespace shrine::test {
namespace {

class AbuseLimitTest : public ServerSuite {
  public:
    static std::string Shown(const Player& player) {
        return Admin({"player", "show", player.userId});
    }
};

TEST_F(AbuseLimitTest, ExchangeStopsAtTheDailyCoinLimitUntilTheNextDay) {
    Admin({"limit", "set", "exchange-daily-coins", "50"});
    const Player player = NewPlayer(UniqueName("両替"));
    const auto exchange = [&](const std::string& coins) {
        return Post("fortune/exchange", Session(player, {{"coin", coins}}));
    };
    EXPECT_EQ(exchange("30")["code"], 0);
    EXPECT_EQ(exchange("20")["code"], 0);
    EXPECT_EQ(exchange("1")["code"], 1);
    EXPECT_NE(Shown(player).find("\ncoins 0\ntickets 5\n"), std::string::npos) << Shown(player);
    Admin({"clock", "advance", "86400"});
    EXPECT_EQ(exchange("10")["code"], 0);
    EXPECT_NE(Shown(player).find("\ntickets 6\n"), std::string::npos) << Shown(player);
}

TEST_F(AbuseLimitTest, ImplausibleRecordsAreRefusedAndNotRanked) {
    Admin({"limit", "set", "record-max", "500"});
    const Player player = NewPlayer(UniqueName("記録"));
    EXPECT_EQ(Post("game/record", Session(player, {{"record", "500"}}))["code"], 0);
    EXPECT_EQ(Post("game/record", Session(player, {{"record", "501"}}))["code"], 1);
    const Json ranking = Post("game/ranking", Session(player));
    EXPECT_EQ(ranking["args"]["userRanking"][0]["record"], 500);
}

TEST_F(AbuseLimitTest, LoginTokensPerClientAreLimitedAndUnusedOnesExpire) {
    Admin({"limit", "set", "login-tokens-per-hour", "3"});
    // Earlier tests of this suite used none: each test of a suite starts its own hour.
    Admin({"clock", "advance", "7200"});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Post("login/registerLoginToken", {{"version", "1.0.0"}})["code"], 0) << i;
    }
    const Json refused = Post("login/registerLoginToken", {{"version", "1.0.0"}});
    EXPECT_EQ(refused["code"], 1);
    EXPECT_FALSE(refused["args"].contains("loginToken"));
    Admin({"clock", "advance", "3601"});
    const std::string token =
        Post("login/registerLoginToken", {{"version", "1.0.0"}})["args"]["loginToken"];
    // Unused for longer than the limit, the token is gone.
    Admin({"limit", "set", "unused-token-seconds", "600"});
    Admin({"clock", "advance", "601"});
    Post("login/registerLoginToken", {{"version", "1.0.0"}});
    EXPECT_EQ(CreateUser(token, UniqueName("遅刻"))["code"], 2);
    // Refused at its age, whether or not a new issue has cleared it away yet.
    const std::string stale =
        Post("login/registerLoginToken", {{"version", "1.0.0"}})["args"]["loginToken"];
    Admin({"clock", "advance", "601"});
    EXPECT_EQ(CreateUser(stale, UniqueName("遅刻"))["code"], 2);
}

TEST_F(AbuseLimitTest, ClaimsMustFitThePlayTimeSinceTheLastOne) {
    // A pair of obstacles every 1.5 s, one point each; 0.8 coins a second.
    Admin({"limit", "set", "record-per-hour", "2400"});
    Admin({"limit", "set", "coins-per-hour", "2880"});
    const Player player = NewPlayer(UniqueName("速すぎ"));
    const auto record = [&](int distance) {
        return Post("game/record", Session(player, {{"record", std::to_string(distance)}}))["code"];
    };
    const auto exchange = [&](int coins) {
        return Post("fortune/exchange", Session(player, {{"coin", std::to_string(coins)}}))["code"];
    };
    EXPECT_EQ(record(10), 1);    // 15 s of play, none since the login
    EXPECT_EQ(exchange(10), 1);  // 12.5 s
    Admin({"clock", "advance", "14"});
    EXPECT_EQ(record(10), 0);
    EXPECT_EQ(exchange(10), 0);
    // The next claims count from these.
    EXPECT_EQ(record(11), 1);
    EXPECT_EQ(exchange(2), 1);
    EXPECT_EQ(record(10), 0);  // no better than the best: nothing claimed
    Admin({"clock", "advance", "29"});
    EXPECT_EQ(record(20), 0);
    EXPECT_EQ(exchange(20), 0);
    EXPECT_NE(Shown(player).find("\nrecord 20\n"), std::string::npos) << Shown(player);
    // 0 turns each check off.
    Admin({"limit", "set", "record-per-hour", "0"});
    Admin({"limit", "set", "coins-per-hour", "0"});
    EXPECT_EQ(record(1000), 0);
    EXPECT_EQ(exchange(100), 0);
}

TEST_F(AbuseLimitTest, GrantsStayWholeNumbersTheGameCanShow) {
    const Player player = NewPlayer(UniqueName("付与"));
    std::string err;
    for (const char* points : {"-1", "2147483648", "9223372036854775807", "1e9"}) {
        EXPECT_NE(AdminStatus({"player", "grant", player.userId, "--points", points}, &err), 0)
            << points;
    }
    Admin({"player", "grant", player.userId, "--points", "2147483647", "--tickets", "5"});
    EXPECT_NE(AdminStatus({"player", "grant", player.userId, "--points", "1"}, &err), 0);
    EXPECT_NE(err.find("more than 2147483647"), std::string::npos) << err;
    EXPECT_EQ(Points(player), 2147483647);
    EXPECT_NE(Shown(player).find("\ntickets 5\n"), std::string::npos) << Shown(player);
}

TEST_F(AbuseLimitTest, ASessionUnusedTooLongEndsWithCodeTwo) {
    Admin({"limit", "set", "session-idle-seconds", "7200"});
    Player player = NewPlayer(UniqueName("放置"));
    Admin({"clock", "advance", "5000"});
    EXPECT_EQ(Post("fortune/exchange", Session(player, {{"coin", "0"}}))["code"], 0);  // renews
    Admin({"clock", "advance", "5000"});
    EXPECT_EQ(Post("news/list", Session(player))["code"], 0);
    Admin({"clock", "advance", "2201"});
    EXPECT_EQ(Post("news/list", Session(player))["code"], 2);
    player.sessionToken = Authenticate(player)["args"]["sessionToken"];
    EXPECT_EQ(Post("news/list", Session(player))["code"], 0);
}

TEST_F(AbuseLimitTest, PricesAreBoundedAndTheCostNeverOverflows) {
    std::string err;
    EXPECT_EQ(AdminStatus({"prize", "add", "高すぎ", "1000001"}, &err), 2);
    EXPECT_NE(err.find("between 1 and 1000000"), std::string::npos) << err;
    // A price stored before the bound: price times units would wrap around.
    const int64_t id = std::stoll(Admin({"prize", "add", "古い", "1000"}));
    database_->Write([&](shrine_server::Connection& db) {
        db.Query("UPDATE prizes SET price = ? WHERE id = ?", int64_t{4611686018427387904}, id)
            .Run();
    });
    const Player player = NewPlayer(UniqueName("応募"));
    Grant(player, 4);
    const Json reply =
        Post("prize/apply", Session(player, {{"prizeId", std::to_string(id)}, {"unit", "4"}}));
    EXPECT_EQ(reply["code"], 1);
    EXPECT_EQ(Points(player), 4);
}

// Behind a load balancer every request comes from its address: the limits per client count
// by the address it forwards for, and only when it is the configured proxy. On one machine
// the proxy has a loopback address of its own, so that other local processes, which connect
// from 127.0.0.1, are not taken at their word.
class TrustedProxyTest : public ServerSuite {
  public:
    static void SetUpTestSuite() {
        StartServer({.maxConnections = 0, .threads = 4}, nullptr, kProxy);
    }
    static constexpr const char* kProxy = "127.0.0.2";

    static int NewToken(const std::string& forwardedFor, const std::string& from = kProxy) {
        HttpClient client(Port(), DataDir() / "ca.pem",
                          {.headers = {"X-Forwarded-For: " + forwardedFor}, .fromAddress = from});
        const HttpResult result = client.Send("POST", "/api/login/registerLoginToken",
                                              HttpClient::Encode({{"version", "1.0.0"}}));
        return Json::parse(result.body)["code"];
    }
};

TEST_F(TrustedProxyTest, LoginTokensAreCountedPerForwardedClient) {
    Admin({"limit", "set", "login-tokens-per-hour", "2"});
    EXPECT_EQ(NewToken("203.0.113.7"), 0);
    EXPECT_EQ(NewToken("203.0.113.7"), 0);
    EXPECT_EQ(NewToken("203.0.113.7"), 1);
    // The proxy appends the address it saw: what a client put before it changes nothing.
    EXPECT_EQ(NewToken("198.51.100.1, 203.0.113.7"), 1);
    EXPECT_EQ(NewToken("198.51.100.1"), 0);
    // An IPv6 client picks its addresses from its /64 at will: they count as one.
    EXPECT_EQ(NewToken("2001:db8:5:6::1"), 0);
    EXPECT_EQ(NewToken("2001:db8:5:6:ffff::2"), 0);
    EXPECT_EQ(NewToken("2001:db8:5:6::3"), 1);
    EXPECT_EQ(NewToken("2001:db8:5:7::3"), 0);
}

TEST_F(TrustedProxyTest, AnotherLocalAddressCannotSpeakForClients) {
    Admin({"limit", "set", "login-tokens-per-hour", "1"});
    // Counted as 127.0.0.1, whatever it forwards for.
    EXPECT_EQ(NewToken("192.0.2.10", "127.0.0.1"), 0);
    EXPECT_EQ(NewToken("192.0.2.11", "127.0.0.1"), 1);
    EXPECT_EQ(NewToken("192.0.2.11"), 0);
    // From the proxy, an entry that is not an address counts as the proxy itself.
    EXPECT_EQ(NewToken("unknown"), 0);
    EXPECT_EQ(NewToken("garbage"), 1);
}

TEST(TrustedProxyOptionTest, RefusesWhatIsNoAddressOrEveryLocalProcesssAddress) {
    for (const std::string proxy : {"127.0.0.1", "::ffff:127.0.0.1", "::1", "proxy.example"}) {
        TempDir data;
        shrine_server::ServerOptions options;
        options.dataDir = data.Path();
        options.trustedProxy = proxy;
        options.requestLog = nullptr;
        EXPECT_THROW(shrine_server::ShrineServer{options}, std::runtime_error) << proxy;
    }
}

}  // namespace
}  // namespace shrine::test
