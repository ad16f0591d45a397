/*
 * Runs a real ShrineServer inside the test process and drives it from two sides. StartServer
 * builds the options, starts the server, then opens a second handle on the same database and a
 * client for the port it got. Requests go from Post through Raw to HttpClient::Send over HTTPS,
 * while Admin runs commands straight on the database handle, without HTTP. The objects are static
 * and shared by the tests of a suite. SetUp puts clock, faults and limits back before each test,
 * but players stay, which is why UniqueName numbers their names.
 */
#include "ServerSuite.h"

#include <curl/curl.h>
#include <unistd.h>

#include <ctime>
#include <sstream>
#include <thread>

#include "server/AdminCommands.h"
#include "server/JapanWeek.h"

namespace shrine::test {

namespace {

// libcurl may call this several times for one body, with pieces that have no terminating zero, so
// it appends by length. Returning a number other than the bytes received would make libcurl abort
// the transfer.
size_t Collect(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

}  // namespace

// The condition is tested before the deadline, so one that already holds gives true even with a
// limit of zero. The wait can run over the limit by one sleep and one call of the condition. The
// steady clock keeps changes of the system time out of it.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// One curl handle lives as long as the client, so connections can be reused between calls. Options
// set on it also stay from one Send to the next.
HttpClient::HttpClient(int port, std::filesystem::path caFile, HttpOptions options)
    : port_(port),
      caFile_(std::move(caFile)),
      options_(std::move(options)),
      curl_(curl_easy_init()) {}

HttpClient::~HttpClient() {
    curl_easy_cleanup(static_cast<CURL*>(curl_));
}

// Percent-encodes names and values and keeps the order and repeats of the fields: {"version",
// "1.0.0"}, {"name", "a b"} becomes "version=1.0.0&name=a%20b". For an empty value the length is 0
// and curl falls back to strlen, which is fine because data() ends in a zero.
std::string HttpClient::Encode(const Fields& fields) {
    CURL* curl = curl_easy_init();
    std::string body;
    for (const auto& [name, value] : fields) {
        char* n = curl_easy_escape(curl, name.data(), static_cast<int>(name.size()));
        char* v = curl_easy_escape(curl, value.data(), static_cast<int>(value.size()));
        // Both strings belong to curl; they are copied into the body here and then released with
        // curl_free.
        body += (body.empty() ? "" : "&") + std::string(n) + "=" + v;
        curl_free(n);
        curl_free(v);
    }
    curl_easy_cleanup(curl);
    return body;
}

// A failed transfer does not throw: curlCode says what went wrong, and status stays 0 if no
// response arrived. Callers have to look at both.
HttpResult HttpClient::Send(const std::string& method, const std::string& path,
                            const std::string& body) {
    auto* curl = static_cast<CURL*>(curl_);
    HttpResult result;
    const std::string url = "https://" + options_.hostName + ":" + std::to_string(port_) + path;
    curl_slist* resolve = nullptr;
    if (options_.hostName != "127.0.0.1") {
        resolve = curl_slist_append(
            nullptr, (options_.hostName + ":" + std::to_string(port_) + ":127.0.0.1").c_str());
    }
    curl_slist* headers = nullptr;
    for (const std::string& header : options_.headers) {
        headers = curl_slist_append(headers, header.c_str());
    }
    // libcurl keeps the pointers to these lists instead of copying them, so they are freed after
    // curl_easy_perform. Both options are set on each call, null included, to replace the pointers
    // of the previous one.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_RESOLVE, resolve);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes curl require that the certificate names the host in the URL.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without our CA the client falls back to the system's bundle, which must not do.
    curl_easy_setopt(curl, CURLOPT_CAINFO, options_.trustCa ? caFile_.c_str() : nullptr);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options_.timeoutMs);
    // Keeps libcurl from using signals for its timeouts, which would not be sound with several
    // threads in the process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The "host!" prefix tells curl that an address or host name follows, not the name of a
    // network interface.
    if (!options_.fromAddress.empty()) {
        curl_easy_setopt(curl, CURLOPT_INTERFACE, ("host!" + options_.fromAddress).c_str());
    }
    // The first constant sets the lowest version and the second the highest, so the client offers
    // nothing newer than TLS 1.1.
    if (options_.maxTls11) {
        curl_easy_setopt(curl, CURLOPT_SSLVERSION,
                         static_cast<long>(CURL_SSLVERSION_TLSv1) |
                             static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_1));
    }
    // This changes just the verb in the request line; whether a body goes out depends on the
    // options below. HTTPGET also undoes the POST mode that an earlier call left on the handle,
    // and a body passed with GET is not sent.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        // The data is not copied, so `body` has to live until the transfer ends, as it does here.
        // The explicit size lets a body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    result.curlCode = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_slist_free_all(resolve);
    curl_slist_free_all(headers);
    return result;
}

std::unique_ptr<shrine_server::ShrineServer> ServerSuite::server_;
std::unique_ptr<shrine_server::Database> ServerSuite::database_;
std::unique_ptr<HttpClient> ServerSuite::client_;
std::unique_ptr<TempDir> ServerSuite::dataDir_;
std::unique_ptr<TestPostgres> ServerSuite::postgres_;
int ServerSuite::port_ = 0;
int ServerSuite::nameCounter_ = 0;

void ServerSuite::SetUpTestSuite() {
    StartServer({.maxConnections = 0, .threads = 32});
}

// Port 0 lets the system choose a free port. Start returns the one chosen, so the client can be
// made only after it.
void ServerSuite::StartServer(shrine_server::HttpLimits limits, std::FILE* requestLog,
                              const std::string& trustedProxy, const std::filesystem::path& siteDir,
                              bool metrics) {
    dataDir_ = std::make_unique<TempDir>();
    shrine_server::ServerOptions options;
    options.dataDir = dataDir_->Path();
    options.port = 0;
    options.testClock = true;
    options.requestLog = requestLog;
    options.http = limits;
    options.trustedProxy = trustedProxy;
    options.metricsPort = metrics ? 0 : -1;
    options.siteDir = siteDir;
    // The server gets its own database on the cluster when there is one; otherwise the options
    // keep their default. postgres_ holds that database until TearDownTestSuite.
    if (const auto cluster = TestPostgres::Cluster()) {
        postgres_ = std::make_unique<TestPostgres>(*cluster);
        options.database = shrine_server::DatabaseUrl::Parse(postgres_->Url());
    }
    server_ = std::make_unique<shrine_server::ShrineServer>(options);
    port_ = server_->Start();
    // Opened from the same options as the server, so admin commands and direct writes in tests
    // land in the database the server reads.
    database_ = options.Database().Open();
    client_ = std::make_unique<HttpClient>(port_, dataDir_->Path() / "ca.pem");
}

// Users go before what they use: the client and the database handle first, then the server, and
// last the PostgreSQL database and the data folder.
void ServerSuite::TearDownTestSuite() {
    client_.reset();
    database_.reset();
    server_.reset();
    postgres_.reset();
    dataDir_.reset();
}

void ServerSuite::SetUp() {
    // Every test starts in the real week (where the demo prizes are), on a Wednesday
    // noon, with nothing injected.
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    // Start gives Sunday 00:00 in Japan; three days and twelve hours, 302400 seconds, lead to
    // Wednesday noon.
    SetClock(shrine_server::JapanWeek::Start(now) + 3 * 86400 + 12 * 3600);
    // An earlier test of the suite may have left these changed. Admin expects success, so a reset
    // that fails is reported in the test it would disturb.
    Admin({"fault", "clear", "all"});
    Admin({"maintenance", "off"});
    Admin({"min-version", "1.0.0"});
    Admin({"review-version", "off"});
    // The tests make many players from one address, move the clock by weeks and send the
    // largest records and coins the wire allows on a frozen clock; the limits that would stop
    // that have tests of their own.
    Admin({"limit", "set", "login-tokens-per-hour", "1000000"});
    Admin({"limit", "set", "session-idle-seconds", "2000000000"});
    Admin({"limit", "set", "record-max", "1000000"});
    Admin({"limit", "set", "exchange-daily-coins", "2000"});
    Admin({"limit", "set", "record-per-hour", "0"});
    Admin({"limit", "set", "coins-per-hour", "0"});
}

int ServerSuite::Port() {
    return port_;
}
std::filesystem::path ServerSuite::DataDir() {
    return dataDir_->Path();
}

// Checks nothing, so tests can use it for answers that are meant to be errors. The body goes out
// as given and must already be encoded.
HttpResult ServerSuite::Raw(const std::string& method, const std::string& endpoint,
                            const std::string& body) {
    return client_->Send(method, "/api/" + endpoint, body);
}

// ASSERT macros need a function returning void, so these are EXPECTs and parsing goes on after a
// failure. A body that is not JSON then throws, which GoogleTest reports as a failure as well.
Json ServerSuite::Post(const std::string& endpoint, const Fields& fields) {
    const HttpResult result = Raw("POST", endpoint, HttpClient::Encode(fields));
    EXPECT_EQ(result.curlCode, CURLE_OK) << endpoint;
    EXPECT_EQ(result.status, 200) << endpoint << ": " << result.body;
    return Json::parse(result.body);
}

// Expects nothing about the status, so it suits commands that should fail. What the command prints
// as normal output is dropped.
int ServerSuite::AdminStatus(const std::vector<std::string>& args, std::string* err) {
    std::ostringstream out;
    std::ostringstream errors;
    const int status = shrine_server::AdminCommands(*database_).Run(args, out, errors);
    if (err) {
        *err = errors.str();
    }
    return status;
}

std::string ServerSuite::Admin(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream errors;
    const int status = shrine_server::AdminCommands(*database_).Run(args, out, errors);
    EXPECT_EQ(status, 0) << errors.str();
    return out.str();
}

std::string ServerSuite::UniqueName(const std::string& stem) {
    return stem + std::to_string(++nameCounter_);
}

std::string ServerSuite::NewLoginToken() {
    return Post("login/registerLoginToken", {{"version", "1.0.0"}})["args"]["loginToken"];
}

Json ServerSuite::CreateUser(const std::string& loginToken, const std::string& name) {
    return Post("login/createUser",
                {{"loginToken", loginToken}, {"version", "1.0.0"}, {"name", name}});
}

Json ServerSuite::Authenticate(const Player& player) {
    return Post(
        "login/authentication",
        {{"loginToken", player.loginToken}, {"userId", player.userId}, {"version", "1.0.0"}});
}

// The order is fixed: the login token is needed to create the account, the reply gives the user
// id, and both are needed to get a session token.
Player ServerSuite::NewPlayer(const std::string& name) {
    Player player;
    player.name = name;
    player.loginToken = NewLoginToken();
    const Json created = CreateUser(player.loginToken, name);
    EXPECT_EQ(created["args"]["error"], 0) << name;
    player.userId = created["args"]["userId"];
    player.sessionToken = Authenticate(player)["args"]["sessionToken"];
    return player;
}

// Extra fields are appended and do not replace the four standard ones: an extra "version" would be
// sent twice.
Fields ServerSuite::Session(const Player& player, const Fields& extra) {
    Fields fields = {{"userId", player.userId},
                     {"loginToken", player.loginToken},
                     {"sessionToken", player.sessionToken},
                     {"version", "1.0.0"}};
    fields.insert(fields.end(), extra.begin(), extra.end());
    return fields;
}

void ServerSuite::Grant(const Player& player, int64_t points, int64_t tickets) {
    Admin({"player", "grant", player.userId, "--points", std::to_string(points), "--tickets",
           std::to_string(tickets)});
}

// Reads the number from the text of `player show`. The leading newline ties the match to the start
// of a line, and 8 is the length of "\npoints ". From "\npoints 120\n" stoll reads 120 and stops
// at the line end. The line must be present and not the first.
int64_t ServerSuite::Points(const Player& player) {
    const std::string shown = Admin({"player", "show", player.userId});
    const size_t at = shown.find("\npoints ");
    return std::stoll(shown.substr(at + 8));
}

// Depends on the exact wording the command prints, so a change there has to be made here too.
bool ServerSuite::LedgerMatches(const Player& player) {
    return Admin({"player", "show", player.userId}).find(": matches the counters\n") !=
           std::string::npos;
}

// Counts from the real time, not from the server's test clock, so SetClock does not move these
// weeks. k = 0 gives the start of the week 52 weeks, or 364 days, after the present one.
int64_t ServerSuite::FutureWeek(int k) {
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    return shrine_server::JapanWeek::Start(now) + (52 + k) * kWeek;
}

void ServerSuite::SetClock(int64_t unixSeconds) {
    Admin({"clock", "set", std::to_string(unixSeconds)});
}

}  // namespace shrine::test
