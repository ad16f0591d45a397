// The server's HTTP layer on a single event loop, so one connection that waits can only
// go unnoticed if the loop really goes on serving the others.

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ServerSuite.h"

namespace shrine_test {
namespace {

// A blocking TLS client that writes raw bytes, for what curl will not send.
class RawTlsClient {
  public:
    RawTlsClient(int port, const std::filesystem::path& caFile)
        : context_(SSL_CTX_new(TLS_client_method())) {
        SSL_CTX_load_verify_locations(context_, caFile.c_str(), nullptr);
        SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ssl_ = SSL_new(context_);
        SSL_set_fd(ssl_, fd_);
        connected_ = connected_ && SSL_connect(ssl_) == 1;
    }
    ~RawTlsClient() {
        SSL_free(ssl_);
        ::close(fd_);
        SSL_CTX_free(context_);
    }

    bool Connected() const { return connected_; }
    void Send(const std::string& bytes) {
        ASSERT_EQ(SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())),
                  static_cast<int>(bytes.size()));
    }
    // The next reply's status line and body; empty once the server has closed.
    std::pair<std::string, std::string> Receive() {
        for (;;) {
            const size_t headEnd = in_.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                const size_t lengthAt = in_.find("Content-Length: ");
                const size_t length =
                    lengthAt < headEnd ? std::stoul(in_.substr(lengthAt + 16)) : 0;
                if (in_.size() >= headEnd + 4 + length) {
                    std::pair<std::string, std::string> reply{in_.substr(0, in_.find("\r\n")),
                                                              in_.substr(headEnd + 4, length)};
                    in_.erase(0, headEnd + 4 + length);
                    return reply;
                }
            }
            char buffer[4096];
            const int got = SSL_read(ssl_, buffer, sizeof buffer);
            if (got <= 0) {
                return {};
            }
            in_.append(buffer, static_cast<size_t>(got));
        }
    }

  private:
    SSL_CTX* context_;
    int fd_ = -1;
    SSL* ssl_ = nullptr;
    bool connected_ = false;
    std::string in_;
};

std::string PostRequest(const std::string& path, const std::string& body,
                        const std::string& extra = "") {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class EventLoopTest : public ServerSuite {
  public:
    static void SetUpTestSuite() { StartServer(1); }
};

TEST_F(EventLoopTest, DelayedReplyLeavesOtherConnectionsServed) {
    Admin({"fault", "set", "login/home", "delay", "120000", "--count", "1"});
    RawTlsClient waiting(Port(), DataDir() / "ca.pem");
    ASSERT_TRUE(waiting.Connected());
    waiting.Send(PostRequest("/api/login/home", ""));
    // The request has been read and its delay taken once the counted fault is gone; only
    // then does the other connection's request prove anything.
    for (int round = 0; round < 100000 && !Admin({"fault", "list"}).empty(); ++round) {
    }
    HttpClient other(Port(), DataDir() / "ca.pem", {.timeoutMs = 5000});
    const HttpResult result = other.Send("POST", "/api/login/home", "");
    EXPECT_EQ(result.curlCode, CURLE_OK);
    EXPECT_EQ(result.status, 200);
}

TEST_F(EventLoopTest, PipelinedRequestsAreAnsweredInOrder) {
    RawTlsClient client(Port(), DataDir() / "ca.pem");
    ASSERT_TRUE(client.Connected());
    client.Send(PostRequest("/api/login/home", "") + PostRequest("/api/no/such", "") +
                "GET /api/login/home HTTP/1.1\r\n\r\n" +
                PostRequest("/api/login/registerLoginToken", "version=1.0.0"));
    EXPECT_EQ(client.Receive().first, "HTTP/1.1 200 OK");
    EXPECT_EQ(client.Receive().first, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(client.Receive().first, "HTTP/1.1 405 Method Not Allowed");
    const auto token = client.Receive();
    EXPECT_EQ(token.first, "HTTP/1.1 200 OK");
    EXPECT_EQ(Json::parse(token.second)["args"]["loginToken"].get<std::string>().size(), 64u);
}

TEST_F(EventLoopTest, ReadsBehindAPipelinedWriteWaitForItsReply) {
    // A write's reply comes back from the writer after its commit; the reads behind it are
    // answered at once, and must still not overtake it.
    RawTlsClient client(Port(), DataDir() / "ca.pem");
    ASSERT_TRUE(client.Connected());
    client.Send(PostRequest("/api/login/registerLoginToken", "version=1.0.0") +
                PostRequest("/api/login/home", "") +
                PostRequest("/api/login/registerLoginToken", "version=1.0.0") +
                PostRequest("/api/no/such", ""));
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

TEST_F(EventLoopTest, ContinueOnlyWhenAskedAndCloseWhenAsked) {
    RawTlsClient client(Port(), DataDir() / "ca.pem");
    ASSERT_TRUE(client.Connected());
    const std::string body = "version=1.0.0";
    client.Send(
        "POST /api/login/registerLoginToken HTTP/1.1\r\nExpect: 100-continue\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\n\r\n");
    EXPECT_EQ(client.Receive().first, "HTTP/1.1 100 Continue");
    client.Send(body);
    EXPECT_EQ(client.Receive().first, "HTTP/1.1 200 OK");
    client.Send(PostRequest("/api/login/home", "", "Connection: close\r\n"));
    EXPECT_EQ(client.Receive().first, "HTTP/1.1 200 OK");
    EXPECT_EQ(client.Receive().first, "");  // closed
}

TEST_F(EventLoopTest, UnreadableRequestGetsAStatusAndTheConnectionEnds) {
    const std::pair<std::string, std::string> cases[] = {
        {"BROKEN\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"POST /api/login/home HTTP/1.1\r\nContent-Length: 999999\r\n\r\n",
         "HTTP/1.1 413 Payload Too Large"},
    };
    for (const auto& [request, status] : cases) {
        RawTlsClient client(Port(), DataDir() / "ca.pem");
        ASSERT_TRUE(client.Connected());
        client.Send(request + PostRequest("/api/login/home", ""));
        const auto reply = client.Receive();
        EXPECT_EQ(reply.first, status);
        EXPECT_TRUE(Json::parse(reply.second).contains("error"));
        EXPECT_EQ(client.Receive().first, "") << status;  // the request behind is not read
    }
}

}  // namespace
}  // namespace shrine_test
