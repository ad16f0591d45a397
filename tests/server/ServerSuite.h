#pragma once
// One real shrine-server per test suite: a fresh data folder, a free loopback port, its
// own CA, the frozen test clock, and a fresh database: SQLite in the data folder, or one of
// its own on the test cluster when SHRINE_TEST_POSTGRES names one. Requests go over HTTPS with
// verification on.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/Database.h"
#include "server/ShrineServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPostgres.h"

namespace shrine::test {

using Json = nlohmann::json;
using Fields = std::vector<std::pair<std::string, std::string>>;

struct HttpResult {
    int curlCode = 0;  // CURLE_OK is 0
    long status = 0;
    std::string body;
};

struct HttpOptions {
    bool trustCa = true;
    // Connect to the server under this host name instead of 127.0.0.1.
    std::string hostName = "127.0.0.1";
    long timeoutMs = 10000;
    bool maxTls11 = false;
    // Extra header lines ("Name: value").
    std::vector<std::string> headers = {};
    // Connect from this local address (a loopback one other than 127.0.0.1, say).
    std::string fromAddress = {};
};

// A small libcurl client; one per thread.
class HttpClient {
  public:
    HttpClient(int port, std::filesystem::path caFile, HttpOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpResult Send(const std::string& method, const std::string& path, const std::string& body);
    static std::string Encode(const Fields& fields);

  private:
    int port_;
    std::filesystem::path caFile_;
    HttpOptions options_;
    void* curl_;
};

// Polls a condition that another process or thread makes true.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit);

struct Player {
    std::string name;
    std::string userId;
    std::string loginToken;
    std::string sessionToken;
};

class ServerSuite : public ::testing::Test {
  public:
    static constexpr int64_t kWeek = 7 * 86400;
    static constexpr int64_t kJst = 9 * 3600;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // What SetUpTestSuite runs; a suite that needs other threads or limits hides
    // SetUpTestSuite with its own call.
    static void StartServer(shrine_server::HttpLimits limits, std::FILE* requestLog = nullptr,
                            const std::string& trustedProxy = {},
                            const std::filesystem::path& siteDir = {}, bool metrics = false);

  public:
    void SetUp() override;

    static int Port();
    static std::filesystem::path DataDir();

    // POST of a form; expects HTTP 200 with a JSON body and returns it.
    static Json Post(const std::string& endpoint, const Fields& fields);
    static HttpResult Raw(const std::string& method, const std::string& endpoint,
                          const std::string& body);
    // Runs an admin command line; expects success and returns what it printed.
    static std::string Admin(const std::vector<std::string>& args);
    static int AdminStatus(const std::vector<std::string>& args, std::string* err = nullptr);

    // The three steps of a first start, each its reply (NewLoginToken: the token).
    static std::string NewLoginToken();
    static Json CreateUser(const std::string& loginToken, const std::string& name);
    static Json Authenticate(const Player& player);
    // A new account that has logged in once.
    static Player NewPlayer(const std::string& name);
    static Fields Session(const Player& player, const Fields& extra = {});
    static void Grant(const Player& player, int64_t points, int64_t tickets = 0);
    static int64_t Points(const Player& player);
    // Whether the admin command finds the player's ledger adding up to its counters.
    static bool LedgerMatches(const Player& player);

    // A Sunday 00:00 JST well after the real today, k weeks further on.
    static int64_t FutureWeek(int k);
    static void SetClock(int64_t unixSeconds);
    // A unique name for this test's players.
    static std::string UniqueName(const std::string& stem);

    static std::unique_ptr<shrine_server::ShrineServer> server_;
    static std::unique_ptr<shrine_server::Database> database_;
    static std::unique_ptr<HttpClient> client_;
    static std::unique_ptr<TempDir> dataDir_;
    // When the suite runs on PostgreSQL: the database of this test process.
    static std::unique_ptr<TestPostgres> postgres_;
    static int port_;
    static int nameCounter_;
};

}  // namespace shrine::test
