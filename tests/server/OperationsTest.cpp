// What operators rely on while the server runs: metrics and health on a listener of their
// own, a certificate renewed without a restart, and a backup restored into a fresh folder.

#include <sys/socket.h>
#include <unistd.h>

#include <regex>

#include "RawTlsClient.h"
#include "ServerSuite.h"
#include "server/TlsFiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace shrine::test {
namespace {

// A plain HTTP/1.1 GET to the loopback port; the whole reply.
std::string Get(int port, const std::string& path) {
    const int fd = ConnectLoopback(port);
    if (fd < 0) {
        return {};
    }
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::string reply;
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
        static_cast<ssize_t>(request.size())) {
        char buffer[65536];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
            reply.append(buffer, static_cast<size_t>(got));
        }
    }
    ::close(fd);
    return reply;
}

class OperationsTest : public ServerSuite {
  public:
    static void SetUpTestSuite() {
        StartServer({.maxConnections = 0, .threads = 2}, nullptr, {}, {}, true);
    }
    static int MetricsPort() { return server_->MetricsPort(); }
};

TEST_F(OperationsTest, MetricsCountRequestsByEndpointAndStatusOffThePublicListener) {
    const Player player = NewPlayer(UniqueName("計測"));
    Post("game/ranking", Session(player));
    Raw("POST", "no/such/" + std::string(20, 'x'), "");
    const std::string metrics = Get(MetricsPort(), "/metrics");
    ASSERT_EQ(metrics.substr(0, 15), "HTTP/1.1 200 OK") << metrics;
    for (const std::string expected : {
             R"(shrine_requests_total{endpoint="login/createUser",status="200"} 1)",
             R"(shrine_requests_total{endpoint="other",status="404"} 1)",
             R"(shrine_request_duration_seconds_count{endpoint="game/ranking"} 1)",
             R"(shrine_request_duration_seconds_bucket{endpoint="game/ranking",le="+Inf"} 1)",
             R"(shrine_state{what="queued_writes"} 0)",
             R"(shrine_state{what="open_connections"} )",
             R"(shrine_state{what="idle_read_connections"} )",
             R"(shrine_cache_reloads_total{cache="ranking"} 1)",
         }) {
        EXPECT_NE(metrics.find(expected), std::string::npos) << expected << "\n" << metrics;
    }
    // A made-up path is counted as "other", never as a metric of its own.
    EXPECT_EQ(metrics.find("xxxxxxxx"), std::string::npos);
    EXPECT_EQ(Get(MetricsPort(), "/nothing").substr(0, 12), "HTTP/1.1 404");
    // The players' listener has neither.
    EXPECT_EQ(Raw("GET", "../metrics", "").status, 404);
    EXPECT_NE(Raw("POST", "../health", "").status, 200);
}

TEST_F(OperationsTest, ARenewedCertificateReachesNewConnectionsWithoutARestart) {
    RawTlsClient before(Port(), DataDir() / "ca.pem");
    ASSERT_TRUE(before.Connected());
    // Due: the refresh makes a new one under the same CA.
    std::filesystem::remove(shrine_server::TlsFiles(DataDir()).ServerCertificate());
    server_->RefreshTls();
    RawTlsClient after(Port(), DataDir() / "ca.pem");
    ASSERT_TRUE(after.Connected());  // still under the CA the clients trust
    EXPECT_NE(after.PeerFingerprint(), before.PeerFingerprint());
    EXPECT_EQ(before.PeerFingerprint().size(), 64u);
    // Open connections keep theirs and go on.
    ASSERT_TRUE(before.Send(PostRequest("/api/login/home", "")));
    EXPECT_EQ(before.Receive().first, "HTTP/1.1 200 OK");
}

TEST_F(OperationsTest, ABackupRestoredIntoAFreshFolderPlaysOn) {
    if (TestPostgres::Cluster()) {
        GTEST_SKIP() << "PostgreSQL is backed up with pg_dump";
    }
    const Player player = NewPlayer(UniqueName("控え"));
    Grant(player, 30, 2);
    ASSERT_EQ(Post("game/record", Session(player, {{"record", "77"}}))["code"], 0);
    const TempDir backups;
    const auto file = backups.Path() / "shrine-backup.db";
    Admin({"backup", file.string()});
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(file).permissions() & (perms::group_all | perms::others_all),
              perms::none);                                // it holds mail addresses
    EXPECT_NE(AdminStatus({"backup", file.string()}), 0);  // never over a file
    Grant(player, 5);                                      // after the backup: not in it

    const TempDir fresh;
    const auto dir = fresh.Path() / "restored";
    const std::vector<std::string> restore = {SHRINE_SERVER_BINARY, "admin",   "--data-dir",
                                              dir.string(),         "restore", file.string()};
    ASSERT_EQ(WaitForExit(Spawn(restore)), 0);
    EXPECT_NE(WaitForExit(Spawn(restore)), 0);  // never over data
    shrine_server::ServerOptions options;
    options.dataDir = dir;
    options.port = 0;
    options.requestLog = nullptr;
    shrine_server::ShrineServer restored(options);
    HttpClient client(restored.Start(), dir / "ca.pem");
    const auto post = [&](const std::string& endpoint, const Fields& fields) {
        return Json::parse(
            client.Send("POST", "/api/" + endpoint, HttpClient::Encode(fields)).body);
    };
    const Json login =
        post("login/authentication",
             {{"loginToken", player.loginToken}, {"userId", player.userId}, {"version", "1.0.0"}});
    ASSERT_EQ(login["code"], 0) << login;
    EXPECT_EQ(login["args"]["ticket"], 2);
    Player again = player;
    again.sessionToken = login["args"]["sessionToken"];
    EXPECT_EQ(post("prize/list", Session(again))["args"]["omikujiPoint"], 30);
    EXPECT_EQ(post("game/ranking", Session(again))["args"]["userRanking"][0]["record"], 77);
    EXPECT_EQ(post("fortune/draw/", Session(again))["args"]["ticket"], 1);
}

TEST_F(OperationsTest, ConnectionsThatPostgresDroppedAreReplacedUnseen) {
    if (!TestPostgres::Cluster()) {
        GTEST_SKIP() << "PostgreSQL only";
    }
    const Player player = NewPlayer(UniqueName("再接続"));
    ASSERT_EQ(Post("news/list", Session(player))["code"], 0);
    // As a restart of the database would: every session of the server's pool and writers
    // ends while idle.
    const auto endOthers = [] {
        auto connection = database_->Acquire();
        connection
            ->Query(
                "SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity "
                "WHERE datname = current_database() AND pid <> pg_backend_pid()")
            .Step();
    };
    endOthers();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Post("news/list", Session(player))["code"], 0) << i;
        EXPECT_EQ(Post("game/record", Session(player, {{"record", std::to_string(i + 1)}}))["code"],
                  0)
            << i;
    }
    // Statements cannot hold a request or a writer without end.
    auto connection = database_->Acquire();
    auto timeout = connection->Query("SHOW statement_timeout");
    ASSERT_TRUE(timeout.Step());
    EXPECT_EQ(timeout.Text(0), "15s");
}

// Every wait for PostgreSQL's reply is a round trip, most of a request's time: a read waits
// at most twice (its session and counters, then its answer) and a write three times (a keyed
// one four: its key is looked up under the key's turn once the session is checked).
TEST_F(OperationsTest, ReadsWaitForPostgresAtMostTwiceAndWritesThriceUnlessKeyed) {
    if (!TestPostgres::Cluster()) {
        GTEST_SKIP() << "PostgreSQL only";
    }
    const auto roundTrips = [] {
        const std::string metrics = Get(MetricsPort(), "/metrics");
        const std::string name = "\nshrine_database_round_trips_total ";
        const size_t at = metrics.find(name);
        return at == std::string::npos ? -1 : std::stoll(metrics.substr(at + name.size()));
    };
    const Player player = NewPlayer(UniqueName("往復"));
    Grant(player, 1000, 10);
    const std::string prize =
        std::to_string(std::stoll(Admin({"prize", "add", UniqueName("往復の景品"), "1"})));
    struct Case {
        std::string endpoint;
        Fields fields;
        int most;
    };
    int key = 0;
    const auto cases = [&] {
        return std::vector<Case>{
            {"game/ranking", Session(player), 1},
            {"news/list", Session(player), 2},
            {"prize/list", Session(player), 2},
            {"lottery/check", Session(player), 2},
            {"fortune/isDraw/", Session(player), 2},
            {"login/home", {}, 2},
            {"game/record", Session(player, {{"record", "5"}}), 3},
            {"game/record",
             Session(player, {{"record", "7"}, {"idempotencyKey", "k" + std::to_string(++key)}}),
             4},
            {"fortune/draw/", Session(player), 3},
            {"fortune/exchange", Session(player, {{"coin", "10"}}), 3},
            {"prize/apply", Session(player, {{"prizeId", prize}, {"unit", "1"}}), 3},
            {"login/registerLoginToken", {{"version", "1.0.0"}}, 3},
        };
    };
    // Claims as fast as a script makes them, the limits put back at the end.
    const std::string limits = Admin({"limit", "list"});
    const auto limit = [&limits](const std::string& name) {
        const size_t at = limits.find(name + " ");
        return limits.substr(at + name.size() + 1, limits.find('\n', at) - at - name.size() - 1);
    };
    const std::string coins = limit("coins-per-hour");
    const std::string records = limit("record-per-hour");
    Admin({"limit", "set", "coins-per-hour", "0"});
    Admin({"limit", "set", "record-per-hour", "0"});
    // The first of each loads the caches and prepares its statements.
    const size_t count = cases().size();
    for (size_t i = 0; i < count; ++i) {
        const Case first = cases()[i];
        Post(first.endpoint, first.fields);
        const long long before = roundTrips();
        const Case again = cases()[i];
        const Json reply = Post(again.endpoint, again.fields);
        EXPECT_EQ(reply["code"], 0) << again.endpoint << " " << reply.dump();
        EXPECT_LE(roundTrips() - before, again.most) << again.endpoint;
    }
    // Last, as it ends the session the others use.
    const long long before = roundTrips();
    Authenticate(player);
    EXPECT_LE(roundTrips() - before, 3) << "login/authentication";
    Admin({"limit", "set", "coins-per-hour", coins});
    Admin({"limit", "set", "record-per-hour", records});
}

// Last: it stops the server.
TEST_F(OperationsTest, HealthIsGoodWhileServingOnly) {
    EXPECT_EQ(Get(MetricsPort(), "/health").substr(0, 15), "HTTP/1.1 200 OK");
    server_->Stop();
    EXPECT_EQ(Get(MetricsPort(), "/health").substr(0, 12), "HTTP/1.1 503");
}

}  // namespace
}  // namespace shrine::test
