// The web build's folder served beside the API: what a path may reach, which file and
// encoding goes out, and the same through a real server on the wire.

#include "server/StaticSite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "RawTlsClient.h"
#include "ServerSuite.h"
#include "tests/support/TempDir.h"

namespace shrine::test {
namespace {

namespace fs = std::filesystem;
using shrine_server::HttpAnswer;
using shrine_server::HttpRequest;
using shrine_server::StaticSite;

// Makes the folders on the way and replaces an existing file. The stream is a temporary that
// closes at the end of the statement, so the text is written out when the function returns. Binary
// mode keeps the bytes as given.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Compares the name exactly, case included, and returns the first match. An absent header gives
// nullopt, which differs from one with an empty value.
std::optional<std::string> Header(const HttpAnswer& answer, const std::string& name) {
    for (const auto& [key, value] : answer.headers) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

// A site folder inside a folder that holds a secret beside it.
class StaticSiteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Write(site / "index.html", "<title>shrine</title>");
        // The three texts differ, so a body shows which file was served; the compressed ones need
        // not be real archives. The plain file is written first, since a compressed copy older
        // than it would not be served.
        Write(site / "shrine.wasm", "wasm");
        Write(site / "shrine.wasm.gz", "gzipped wasm");
        Write(site / "shrine.wasm.br", "brotli wasm");
        Write(site / "voices" / "index.html", "voices");
        Write(site / ".hidden", "hidden");
        Write(top.Path() / "secret.pem", "secret");
        // The link's own path lies inside the site while its target does not, so a check of the
        // path text alone would let it through.
        fs::create_symlink(top.Path() / "secret.pem", site / "link.pem");
    }

    // Asks a new StaticSite on each call, without a network, so no answer can depend on an earlier
    // one.
    HttpAnswer Get(const std::string& path, const std::string& acceptEncoding = "",
                   const std::string& etag = "", const std::string& method = "GET") const {
        HttpRequest request;
        request.method = method;
        request.path = path;
        request.acceptEncoding = acceptEncoding;
        request.ifNoneMatch = etag;
        return StaticSite(site).Serve(request);
    }

    // Members are initialised in the order they are declared, so `top` has to stand before `site`,
    // which is built from its path.
    TempDir top;
    fs::path site = top.Path() / "site";
};

TEST_F(StaticSiteTest, PathsReachOnlyFilesInsideTheFolder) {
    const StaticSite served(site);
    struct Case {
        const char* path;
        const char* file;  // under the site; null: not found
    };
    // Escapes are decoded before the path is judged: %73 is "s" and gives a normal file, while
    // %2e, %2F and %5c hide a dot, a slash and a backslash. %00 would cut the name short in C
    // functions. "%zz" and "%2" are not complete escapes, and the last two paths lack the leading
    // slash.
    const Case cases[] = {
        {"/", "index.html"},
        {"/index.html", "index.html"},
        {"/shrine.wasm", "shrine.wasm"},
        {"/voices/", "voices/index.html"},
        {"/voices", "voices/index.html"},
        {"/%73hrine.wasm", "shrine.wasm"},
        {"/../secret.pem", nullptr},
        {"/voices/../../secret.pem", nullptr},
        {"/%2e%2e/secret.pem", nullptr},
        {"/%2E%2E%2Fsecret.pem", nullptr},
        {"/..%5csecret.pem", nullptr},
        {"/link.pem", nullptr},  // a symbolic link out of the folder
        {"/.hidden", nullptr},
        {"/shrine.wasm%00.html", nullptr},
        {"/bad%zz", nullptr},
        {"/bad%2", nullptr},
        {"//secret.pem", nullptr},
        {"/missing.js", nullptr},
        {"shrine.wasm", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto file = served.Resolve(c.path);
        if (c.file == nullptr) {
            // The message reads `file` safely because GoogleTest evaluates it on failure alone,
            // which here means that the value exists.
            EXPECT_FALSE(file.has_value()) << file->string();
        } else {
            ASSERT_TRUE(file.has_value());
            // Resolve returns a path with its links resolved, so the expected one is made
            // canonical too; the temporary folder may itself lie behind a link.
            EXPECT_EQ(*file, fs::canonical(site / c.file));
        }
    }
    EXPECT_EQ(Get("/../secret.pem").status, 404);
    // The requested path contains the word as well, so this rules out both the file's content and
    // an error page that repeats the path.
    EXPECT_EQ(Get("/../secret.pem").body.find("secret"), std::string::npos);
}

TEST_F(StaticSiteTest, PrecompressedFileFollowsAcceptEncoding) {
    struct Case {
        const char* acceptEncoding;
        const char* body;
        const char* encoding;  // null: none
    };
    // Brotli wins over gzip when both are accepted, even if it is listed last. q=0 refuses an
    // encoding, so "br;q=0, gzip" falls to gzip and refusing both leaves the plain file. "*"
    // accepts Brotli without naming it.
    const Case cases[] = {
        {"", "wasm", nullptr},
        {"gzip, deflate, br", "brotli wasm", "br"},
        {"gzip", "gzipped wasm", "gzip"},
        {"br;q=0, gzip", "gzipped wasm", "gzip"},
        {"br;q=0, gzip;q=0", "wasm", nullptr},
        {"*", "brotli wasm", "br"},
        {"identity", "wasm", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.acceptEncoding);
        const HttpAnswer answer = Get("/shrine.wasm", c.acceptEncoding);
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, c.body);
        // The type is that of the file asked for, not of the compressed copy that was sent.
        EXPECT_EQ(answer.contentType, "application/wasm");
        EXPECT_EQ(Header(answer, "Content-Encoding"),
                  c.encoding ? std::optional<std::string>(c.encoding) : std::nullopt);
        // Expected on the plain answer too; otherwise a shared cache could hand one client's
        // encoding to another.
        EXPECT_EQ(Header(answer, "Vary"), "Accept-Encoding");
    }
}

TEST_F(StaticSiteTest, StaleCompressedFileIsNotServed) {
    // A rebuilt file whose compressed copy was not made again.
    fs::last_write_time(site / "shrine.wasm.br",
                        fs::last_write_time(site / "shrine.wasm") - std::chrono::hours(1));
    // With the gzip copy gone, the outdated Brotli copy is the one compressed candidate, and the
    // plain file must be chosen even though the client accepts Brotli.
    fs::remove(site / "shrine.wasm.gz");
    EXPECT_EQ(Get("/shrine.wasm", "br").body, "wasm");
}

TEST_F(StaticSiteTest, UnchangedFileIsAnswered304AndOtherMethodsRefused) {
    const HttpAnswer first = Get("/index.html");
    EXPECT_EQ(first.contentType, "text/html; charset=utf-8");
    // "no-cache" lets a browser keep the file but makes it ask again before use, which is what the
    // ETag and the 304 below serve.
    EXPECT_EQ(Header(first, "Cache-Control"), "no-cache");
    const auto etag = Header(first, "ETag");
    ASSERT_TRUE(etag.has_value());

    const HttpAnswer unchanged = Get("/index.html", "", *etag);
    EXPECT_EQ(unchanged.status, 304);
    EXPECT_TRUE(unchanged.body.empty());

    // New content must bring a new ETag: the old one no longer matches, so the whole file is sent
    // with 200.
    Write(site / "index.html", "<title>shrine, rebuilt</title>");
    EXPECT_EQ(Get("/index.html", "", *etag).status, 200);

    EXPECT_EQ(Get("/index.html", "", "", "POST").status, 405);
    // A missing folder is reported when the object is made, not at the first request. Types
    // derived from runtime_error, such as filesystem_error, satisfy the check too.
    EXPECT_THROW(StaticSite(top.Path() / "missing"), std::runtime_error);
}

// The real server with a site: files and the API on one origin, raw paths included.
class StaticSiteServerTest : public ServerSuite {
  public:
    // Hides the function of the base class, so the server starts with a site. The folder is filled
    // before StartServer, because a StaticSite cannot be made on a missing one.
    static void SetUpTestSuite() {
        site_ = std::make_unique<TempDir>();
        Write(site_->Path() / "index.html", "<title>shrine</title>");
        Write(site_->Path() / "shrine.wasm", "wasm");
        Write(site_->Path() / "shrine.wasm.gz", "gzipped wasm");
        StartServer({.maxConnections = 0, .threads = 2}, nullptr, {}, site_->Path());
    }
    static void TearDownTestSuite() {
        // The server that serves the folder is stopped first; then the folder is removed.
        ServerSuite::TearDownTestSuite();
        site_.reset();
    }
    static std::unique_ptr<TempDir> site_;
};

std::unique_ptr<TempDir> StaticSiteServerTest::site_;

// Uses a raw client because libcurl by default removes "/../" from a path before sending it, so
// such a request would not reach the server as written.
TEST_F(StaticSiteServerTest, ServesTheSiteBesideTheApi) {
    RawTlsClient client(Port(), DataDir() / "ca.pem");
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(
        client.Send("GET /shrine.wasm HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                    "Accept-Encoding: gzip\r\n\r\n"));
    auto [status, body] = client.Receive();
    EXPECT_EQ(status, "HTTP/1.1 200 OK");
    EXPECT_EQ(body, "gzipped wasm");
    // The line end in the searched text makes sure that the header's value stops there, with
    // nothing after it.
    EXPECT_NE(client.LastHead().find("Content-Type: application/wasm\r\n"), std::string::npos);
    EXPECT_NE(client.LastHead().find("Content-Encoding: gzip\r\n"), std::string::npos);

    // The server's own files sit in the data folder, a sibling of nothing the site reaches.
    for (const std::string path :
         {"/../ca-key.pem", "/%2e%2e/%2e%2e/etc/passwd", "/..%2f..%2fetc%2fpasswd"}) {
        // These requests share the connection opened above, so each answer is read before the next
        // request goes out, and a 404 must leave the connection open.
        ASSERT_TRUE(client.Send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        EXPECT_EQ(client.Receive().first, "HTTP/1.1 404 Not Found") << path;
    }
    // Sent on the same connection after the files and the refusals, which shows that the API and
    // the site answer on one origin.
    ASSERT_TRUE(client.Send(PostRequest("/api/login/registerLoginToken", "version=1.0.0")));
    auto [apiStatus, apiBody] = client.Receive();
    EXPECT_EQ(apiStatus, "HTTP/1.1 200 OK");
    EXPECT_EQ(Json::parse(apiBody)["code"], 0);
}

}  // namespace
}  // namespace shrine::test
