// A request has a deadline from its first byte, which what trickles in never extends, and
// a kept-alive connection ends after the idle limit. Short limits keep the test quick.

#include <chrono>

#include "RawTlsClient.h"
#include "ServerSuite.h"

namespace shrine::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kDeadline = 800ms;
constexpr auto kIdle = 1500ms;

class HttpDeadlineTest : public ServerSuite {
  public:
    static void SetUpTestSuite() {
        StartServer({.requestDeadline = kDeadline,
                     .idleTimeout = kIdle,
                     .maxConnections = 0,
                     .threads = 2});
    }
};

TEST_F(HttpDeadlineTest, ATrickledHeadEndsAtItsDeadline) {
    RawTlsClient client(Port(), DataDir() / "ca.pem");
    ASSERT_TRUE(client.Connected());
    const std::string head = PostRequest("/api/login/home", "") + std::string(4000, ' ');
    const auto start = Clock::now();
    bool closed = false;
    // One byte every 100 ms: each renews nothing.
    for (size_t i = 0; i < head.size() && !closed && Clock::now() - start < 5s; ++i) {
        closed = !client.Send(head.substr(i, 1)) || client.ClosedWithin(100ms);
    }
    const auto took = Clock::now() - start;
    EXPECT_TRUE(closed);
    EXPECT_GE(took, kDeadline - 100ms);
    EXPECT_LT(took, kDeadline + 1s);
}

TEST_F(HttpDeadlineTest, IdleLimitAppliesBetweenRequestsOnly) {
    RawTlsClient client(Port(), DataDir() / "ca.pem");
    ASSERT_TRUE(client.Connected());
    // Requests closer together than the idle limit but, together, longer than the request
    // deadline keep the connection.
    const auto start = Clock::now();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(client.Send(PostRequest("/api/login/home", "")));
        EXPECT_EQ(client.Receive().first, "HTTP/1.1 200 OK") << i;
        EXPECT_FALSE(client.ClosedWithin(kDeadline / 2)) << i;
    }
    EXPECT_GT(Clock::now() - start, kDeadline);
    EXPECT_TRUE(client.ClosedWithin(kIdle + 1s));
}

}  // namespace
}  // namespace shrine::test
