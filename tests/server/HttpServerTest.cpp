// The server's HTTP layer on a single thread, so one connection that waits can only go
// unnoticed if the thread really goes on serving the others.

#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>
#include <regex>

#include "RawTlsClient.h"
#include "ServerSuite.h"
#include "server/RequestLog.h"

namespace shrine::test {
namespace {

class HttpServerTest : public ServerSuite {
  public:
    static void SetUpTestSuite() {
        log_ = std::tmpfile();
        StartServer({.maxConnections = 0, .threads = 1}, log_);
    }
    static void TearDownTestSuite() {
        ServerSuite::TearDownTestSuite();
        std::fclose(log_);
    }

    // The request log so far.
    static std::string Log() {
        std::fflush(log_);
        std::string text(static_cast<size_t>(std::ftell(log_)), '\0');
        const auto got = ::pread(fileno(log_), text.data(), text.size(), 0);
        text.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return text;
    }

    static std::FILE* log_;
};

std::FILE* HttpServerTest::log_ = nullptr;

TEST_F(HttpServerTest, DelayedReplyLeavesOtherConnectionsServed) {
    Admin({"fault", "set", "login/home", "delay", "120000", "--count", "1"});
    RawTlsClient waiting(Port(), DataDir() / "ca.pem");
    ASSERT_TRUE(waiting.Connected());
    ASSERT_TRUE(waiting.Send(PostRequest("/api/login/home", "")));
    // The request has been read and its delay taken once the counted fault is gone; only
    // then does the other connection's request prove anything.
    for (int round = 0; round < 100000 && !Admin({"fault", "list"}).empty(); ++round) {
    }
    HttpClient other(Port(), DataDir() / "ca.pem", {.timeoutMs = 5000});
    const HttpResult result = other.Send("POST", "/api/login/home", "");
    EXPECT_EQ(result.curlCode, CURLE_OK);
    EXPECT_EQ(result.status, 200);
}

TEST_F(HttpServerTest, PipelinedRequestsAreAnsweredInOrder) {
    RawTlsClient client(Port(), DataDir() / "ca.pem");
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(client.Send(PostRequest("/api/login/home", "") + PostRequest("/api/no/such", "") +
                            "GET /api/login/home HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" +
                            PostRequest("/api/login/registerLoginToken", "version=1.0.0")));
    EXPECT_EQ(client.Receive().first, "HTTP/1.1 200 OK");
    EXPECT_EQ(client.Receive().first, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(client.Receive().first, "HTTP/1.1 405 Method Not Allowed");
    const auto token = client.Receive();
    EXPECT_EQ(token.first, "HTTP/1.1 200 OK");
    EXPECT_EQ(Json::parse(token.second)["args"]["loginToken"].get<std::string>().size(), 64u);
}

TEST_F(HttpServerTest, ReadsBehindAPipelinedWriteWaitForItsReply) {
    // A write's reply comes back from the writer after its commit; the reads behind it are
    // answered at once, and must still not overtake it.
    RawTlsClient client(Port(), DataDir() / "ca.pem");
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(client.Send(PostRequest("/api/login/registerLoginToken", "version=1.0.0") +
                            PostRequest("/api/login/home", "") +
                            PostRequest("/api/login/registerLoginToken", "version=1.0.0") +
                            PostRequest("/api/no/such", "")));
    const auto first = client.Receive();
    EXPECT_EQ(first.first, "HTTP/1.1 200 OK");
    EXPECT_TRUE(Json::parse(first.second)["args"].contains("loginToken")) << first.second;
    const auto home = client.Receive();
    EXPECT_EQ(home.first, "HTTP/1.1 200 OK");
    EXPECT_FALSE(Json::parse(home.second)["args"].contains("loginToken")) << home.second;
    const auto second = client.Receive();
    EXPECT_TRUE(Json::parse(second.second)["args"].contains("loginToken")) << second.second;
    EXPECT_NE(Json::parse(first.second)["args"]["loginToken"],
              Json::parse(second.second)["args"]["loginToken"]);
    EXPECT_EQ(client.Receive().first, "HTTP/1.1 404 Not Found");
}

TEST_F(HttpServerTest, ContinueOnlyWhenAskedAndCloseWhenAsked) {
    RawTlsClient client(Port(), DataDir() / "ca.pem");
    ASSERT_TRUE(client.Connected());
    const std::string body = "version=1.0.0";
    ASSERT_TRUE(client.Send(
        "POST /api/login/registerLoginToken HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\n\r\n"));
    EXPECT_EQ(client.Receive().first, "HTTP/1.1 100 Continue");
    ASSERT_TRUE(client.Send(body));
    EXPECT_EQ(client.Receive().first, "HTTP/1.1 200 OK");
    ASSERT_TRUE(client.Send(PostRequest("/api/login/home", "", "Connection: close\r\n")));
    EXPECT_EQ(client.Receive().first, "HTTP/1.1 200 OK");
    EXPECT_EQ(client.Receive().first, "");  // closed
}

TEST_F(HttpServerTest, UnreadableRequestGetsAStatusAndTheConnectionEnds) {
    const std::string line = "POST /api/login/home HTTP/1.1\r\n";
    const std::string host = "Host: 127.0.0.1\r\n";
    const std::string chunked = "Transfer-Encoding: chunked\r\n\r\n";
    std::string manyChunks;
    std::string manyTrailers;
    for (int i = 0; i < 40; ++i) {
        manyChunks += "1;" + std::string(1000, 'e') + "\r\nx\r\n";
        manyTrailers += "T: " + std::string(1000, 't') + "\r\n";
    }
    const std::pair<std::string, std::string> cases[] = {
        {"BROKEN\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {line + host + "Content-Length: 999999\r\n\r\n", "HTTP/1.1 413 Payload Too Large"},
        {line + host + "X: " + std::string(9000, 'x') + "\r\n\r\n",
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {line + "\r\n", "HTTP/1.1 400 Bad Request"},  // no Host
        {line + host + "X: a\rb\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {line + host + std::string("X: a\0b\r\n\r\n", 10), "HTTP/1.1 400 Bad Request"},
        // A bare LF would hide this Content-Length from us but not from a proxy.
        {line + host + "X: a\nContent-Length: 5\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"POST /api/login/home HTTP/2.0\r\n" + host + "\r\n", "HTTP/1.1 400 Bad Request"},
        {line + host + host + "\r\n", "HTTP/1.1 400 Bad Request"},
        // Read as no body, this one would be the next request.
        {line + host + "Transfer-Encoding: gzip\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {line + host + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n",
         "HTTP/1.1 501 Not Implemented"},
        // Chunked framing that neither the head's nor the body's limit counts: one endless
        // extension, many small chunks each with its extension, endless trailers.
        {line + host + chunked + "1;" + std::string(40000, 'e'), "HTTP/1.1 413 Payload Too Large"},
        {line + host + chunked + manyChunks, "HTTP/1.1 413 Payload Too Large"},
        {line + host + chunked + "0\r\n" + manyTrailers, "HTTP/1.1 413 Payload Too Large"},
    };
    for (const auto& [request, status] : cases) {
        RawTlsClient client(Port(), DataDir() / "ca.pem");
        ASSERT_TRUE(client.Connected());
        ASSERT_TRUE(client.Send(request + PostRequest("/api/login/home", "")));
        const auto reply = client.Receive();
        EXPECT_EQ(reply.first, status) << request;
        EXPECT_TRUE(Json::parse(reply.second).contains("error")) << request;
        EXPECT_EQ(client.Receive().first, "") << request;  // the request behind is not read
    }
}

TEST_F(HttpServerTest, ChunkedBodyWithinTheLimitsIsRead) {
    RawTlsClient client(Port(), DataDir() / "ca.pem");
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(
        client.Send("POST /api/login/registerLoginToken HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                    "Transfer-Encoding: "
                    "chunked\r\n\r\n5;note=1\r\nversi\r\n8\r\non=1.0.0\r\n0\r\nT: x\r\n\r\n"));
    const auto reply = client.Receive();
    EXPECT_EQ(reply.first, "HTTP/1.1 200 OK");
    EXPECT_EQ(Json::parse(reply.second)["args"]["loginToken"].get<std::string>().size(), 64u);
}

TEST_F(HttpServerTest, EmptyLinesBeforeARequestAreIgnored) {
    RawTlsClient client(Port(), DataDir() / "ca.pem");
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(client.Send("\r\n\r\n" + PostRequest("/api/login/home", "")));
    EXPECT_EQ(client.Receive().first, "HTTP/1.1 200 OK");
    // Split between two reads.
    ASSERT_TRUE(client.Send("\r"));
    ASSERT_TRUE(client.Send("\n" + PostRequest("/api/login/home", "")));
    EXPECT_EQ(client.Receive().first, "HTTP/1.1 200 OK");
    // No end of them, though: they count towards the head.
    std::string endless;
    for (int i = 0; i < 5000; ++i) {
        endless += "\r\n";
    }
    RawTlsClient flood(Port(), DataDir() / "ca.pem");
    ASSERT_TRUE(flood.Connected());
    ASSERT_TRUE(flood.Send(endless));
    EXPECT_EQ(flood.Receive().first, "HTTP/1.1 431 Request Header Fields Too Large");
}

TEST_F(HttpServerTest, Http10KeepsTheConnectionOnlyWhenItAsksAndIsToldSo) {
    const std::string request = "POST /api/login/home HTTP/1.0\r\nHost: 127.0.0.1\r\n";
    RawTlsClient client(Port(), DataDir() / "ca.pem");
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(client.Send(request + "Connection: keep-alive\r\nContent-Length: 0\r\n\r\n"));
    EXPECT_EQ(client.Receive().first, "HTTP/1.1 200 OK");
    EXPECT_NE(client.LastHead().find("\r\nConnection: keep-alive\r\n"), std::string::npos)
        << client.LastHead();
    ASSERT_TRUE(client.Send(request + "Content-Length: 0\r\n\r\n"));
    EXPECT_EQ(client.Receive().first, "HTTP/1.1 200 OK");
    EXPECT_EQ(client.LastHead().find("keep-alive"), std::string::npos) << client.LastHead();
    EXPECT_EQ(client.Receive().first, "");  // closed
}

TEST_F(HttpServerTest, RefusalsAreLoggedWithoutBodiesOrRawBytes) {
    const std::string requests[] = {
        PostRequest("/api/\xe7\xa5\x9e\x1b[2J", "secret=body"),
        "POST /api/login/home?x HTTP/1.1\r\nContent-Length: 11\r\n\r\nsecret=body",
    };
    for (const auto& request : requests) {
        RawTlsClient client(Port(), DataDir() / "ca.pem");
        ASSERT_TRUE(client.Connected());
        ASSERT_TRUE(client.Send(request));
        EXPECT_EQ(client.Receive().first, "HTTP/1.1 400 Bad Request");
        EXPECT_TRUE(client.ClosedWithin(std::chrono::milliseconds(5000)));
    }
    const std::string log = Log();
    EXPECT_TRUE(std::regex_search(log, std::regex(" - 400 id=[0-9a-f]{16} refused: bad target\n")))
        << log;
    EXPECT_TRUE(std::regex_search(
        log, std::regex(" /api/login/home 400 id=[0-9a-f]{16} refused: no Host header\n")))
        << log;
    EXPECT_EQ(log.find("secret"), std::string::npos) << log;
    for (const char c : log) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(c == '\n' || (byte >= 0x20 && byte < 0x7f)) << int(byte);
    }
}

TEST_F(HttpServerTest, EveryReplyAndItsLogLineCarryOneRequestId) {
    RawTlsClient client(Port(), DataDir() / "ca.pem");
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(client.Send(PostRequest("/api/login/home", "") + "BROKEN\r\n\r\n"));
    const std::regex header("\r\nX-Request-Id: ([0-9a-f]{16})\r\n");
    std::vector<std::string> ids;
    for (const char* status : {"HTTP/1.1 200 OK", "HTTP/1.1 400 Bad Request"}) {
        EXPECT_EQ(client.Receive().first, status);
        std::smatch found;
        ASSERT_TRUE(std::regex_search(client.LastHead(), found, header)) << client.LastHead();
        ids.push_back(found[1]);
    }
    EXPECT_NE(ids[0], ids[1]);
    const std::string log = Log();
    EXPECT_NE(log.find(" /api/login/home 200 id=" + ids[0] + " code="), std::string::npos) << log;
    EXPECT_NE(log.find(" 400 id=" + ids[1] + " refused: "), std::string::npos) << log;
}

TEST(RequestLogTest, EscapesEveryByteOutsidePrintableAscii) {
    using shrine_server::RequestLog;
    EXPECT_EQ(RequestLog::Escape("/api/\xe7\xa5\x9e\x1b[2J\r\n\\x", 100),
              "/api/\\xe7\\xa5\\x9e\\x1b[2J\\x0d\\x0a\\x5cx");
    EXPECT_EQ(RequestLog::Escape("abcdef", 3), "abc...");
}

}  // namespace
}  // namespace shrine::test
