// Connections are spread over the HTTP threads, a thread per CPU keeps to its own CPU; at
// the connection limit, or out of file descriptors, the server stops accepting (new clients
// wait in the backlog, nobody is reset, nothing spins) and goes on once connections close.

#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <set>
#include <sstream>
#include <thread>

#include "RawTlsClient.h"
#include "ServerSuite.h"
#include "server/ClientAddress.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace shrine::test {
namespace {

using namespace std::chrono_literals;

// True while the server neither closed nor reset the connection.
bool StillOpen(int fd) {
    char byte;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) < 0 && errno == EAGAIN;
}

class Sockets {
  public:
    ~Sockets() { CloseFirst(fds_.size()); }
    bool Open(int port, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const int fd = ConnectLoopback(port);
            if (fd < 0) {
                return false;
            }
            fds_.push_back(fd);
        }
        return true;
    }
    void CloseFirst(size_t count) {
        for (size_t i = 0; i < count && i < fds_.size(); ++i) {
            ::close(fds_[i]);
        }
        fds_.erase(fds_.begin(), fds_.begin() + static_cast<long>(std::min(count, fds_.size())));
    }
    size_t StillOpenCount() const {
        return static_cast<size_t>(std::count_if(fds_.begin(), fds_.end(), StillOpen));
    }

  private:
    std::vector<int> fds_;
};

size_t Total(const std::vector<size_t>& counts) {
    return std::accumulate(counts.begin(), counts.end(), size_t{0});
}

class ManyConnectionsTest : public ServerSuite {
  public:
    static void SetUpTestSuite() {
        // Client and server ends of every connection live in this process.
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 2 * kConnections + 1000);
        setrlimit(RLIMIT_NOFILE, &limit);
        StartServer({.maxConnections = 0, .maxConnectionsPerClient = 0, .threads = 8});
    }
    static constexpr size_t kConnections = 6000;
};

TEST_F(ManyConnectionsTest, IdleConnectionsAreSpreadAndNormalRequestsGoOn) {
#if defined(__SANITIZE_THREAD__)
    // A load test: under ThreadSanitizer's bookkeeping, 6,000 handshakes beside a parallel
    // suite outlast the requests' timeouts. Races are the other server tests' to find.
    GTEST_SKIP() << "a load test, left out under ThreadSanitizer";
#endif
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < 2 * kConnections + 1000) {
        GTEST_SKIP() << "descriptor limit " << limit.rlim_cur << " too low";
    }
    Sockets idle;
    ASSERT_TRUE(idle.Open(Port(), kConnections));
    ASSERT_TRUE(
        WaitFor([] { return Total(server_->ConnectionsPerThread()) >= kConnections; }, 10s));
    const auto counts = server_->ConnectionsPerThread();
    const auto [fewest, most] = std::minmax_element(counts.begin(), counts.end());
    EXPECT_LE(*most - *fewest, kConnections / 100) << "uneven spread";
    for (int i = 0; i < 5; ++i) {
        HttpClient client(Port(), DataDir() / "ca.pem", {.timeoutMs = 5000});
        const HttpResult result = client.Send("POST", "/api/login/home", "");
        EXPECT_EQ(result.curlCode, CURLE_OK);
        EXPECT_EQ(result.status, 200);
    }
    EXPECT_EQ(idle.StillOpenCount(), kConnections);
}

// Started from a thread allowed two CPUs, as if the process were, with a thread for each.
class ThreadPerCpuTest : public ServerSuite {
  public:
    static void SetUpTestSuite() {
        cpu_set_t all;
        sched_getaffinity(0, sizeof all, &all);
        for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&two_) < 2; ++cpu) {
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &two_);
            }
        }
        sched_setaffinity(0, sizeof two_, &two_);
        StartServer({.maxConnections = 0, .threads = 2});
        sched_setaffinity(0, sizeof all, &all);
    }
    static cpu_set_t two_;
};

cpu_set_t ThreadPerCpuTest::two_{};

TEST_F(ThreadPerCpuTest, EachHttpThreadKeepsToItsOwnCpu) {
    if (CPU_COUNT(&two_) < 2) {
        GTEST_SKIP() << "needs two CPUs";
    }
    // The threads allowed a single CPU are the HTTP threads; the writer may run on both.
    std::set<int> kept;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        cpu_set_t cpus;
        if (sched_getaffinity(std::stoi(task.path().filename().string()), sizeof cpus, &cpus) !=
                0 ||
            CPU_COUNT(&cpus) != 1) {
            continue;
        }
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &cpus)) {
                EXPECT_TRUE(CPU_ISSET(cpu, &two_)) << "thread kept on CPU " << cpu;
                kept.insert(cpu);
            }
        }
    }
    EXPECT_EQ(kept.size(), 2u);
    HttpClient client(Port(), DataDir() / "ca.pem", {.timeoutMs = 5000});
    EXPECT_EQ(client.Send("POST", "/api/login/home", "").status, 200);
}

class ConnectionCapTest : public ServerSuite {
  public:
    static void SetUpTestSuite() { StartServer({.maxConnections = kCap, .threads = 4}); }
    static constexpr size_t kCap = 40;
};

TEST_F(ConnectionCapTest, OverTheCapClientsWaitInsteadOfBeingReset) {
    Sockets first;
    ASSERT_TRUE(first.Open(Port(), kCap));
    ASSERT_TRUE(WaitFor([] { return Total(server_->ConnectionsPerThread()) == kCap; }, 5s));
    Sockets waiting;
    ASSERT_TRUE(waiting.Open(Port(), 10));
    // Give the server the chance to accept what it must not.
    EXPECT_FALSE(WaitFor([] { return Total(server_->ConnectionsPerThread()) > kCap; }, 200ms));
    EXPECT_EQ(waiting.StillOpenCount(), 10u);
    EXPECT_EQ(first.StillOpenCount(), kCap);

    first.CloseFirst(20);
    ASSERT_TRUE(WaitFor([] { return Total(server_->ConnectionsPerThread()) == 30; }, 5s));
    HttpClient client(Port(), DataDir() / "ca.pem", {.timeoutMs = 5000});
    const HttpResult result = client.Send("POST", "/api/login/home", "");
    EXPECT_EQ(result.curlCode, CURLE_OK);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(waiting.StillOpenCount(), 10u);
}

class ClientCapTest : public ServerSuite {
  public:
    static void SetUpTestSuite() {
        StartServer({.maxConnections = 0, .maxConnectionsPerClient = kCap, .threads = 2});
    }
    static constexpr size_t kCap = 3;
};

TEST_F(ClientCapTest, OneClientHoldsAtMostItsShareAndGetsItBackAsItCloses) {
    std::vector<std::unique_ptr<RawTlsClient>> held;
    for (size_t i = 0; i < kCap; ++i) {
        held.push_back(std::make_unique<RawTlsClient>(Port(), DataDir() / "ca.pem"));
        ASSERT_TRUE(held.back()->Connected());
    }
    // Closed before the handshake, not left waiting where it would hold a backlog slot.
    EXPECT_FALSE(RawTlsClient(Port(), DataDir() / "ca.pem").Connected());
    held.front().reset();
    EXPECT_TRUE(WaitFor([] { return RawTlsClient(Port(), DataDir() / "ca.pem").Connected(); }, 5s));
    ASSERT_TRUE(held.back()->Send(PostRequest("/api/login/home", "")));
    EXPECT_EQ(held.back()->Receive().first, "HTTP/1.1 200 OK");
}

TEST(ClientAddressTest, IPv6CountsByItsSlash64AndMappedIPv4AsIPv4) {
    using shrine_server::ClientAddress;
    const std::pair<std::string, std::string> cases[] = {
        {"203.0.113.7", "203.0.113.7"},
        {"::ffff:203.0.113.7", "203.0.113.7"},
        {"2001:db8:1:2:aaaa::1", "2001:db8:1:2::/64"},
        {"2001:DB8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
        {"not an address", "not an address"},
    };
    for (const auto& [address, key] : cases) {
        EXPECT_EQ(ClientAddress::Key(address), key) << address;
    }
    EXPECT_EQ(ClientAddress::Canonical("::FFFF:127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(ClientAddress::Canonical("127.0.0.01"), std::nullopt);
    EXPECT_EQ(ClientAddress::Canonical("localhost"), std::nullopt);
}

// CPU time the process has used, user and system.
std::chrono::milliseconds CpuTime(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) {
        fields >> skip;
    }
    long user = 0;
    long system = 0;
    fields >> user >> system;
    return std::chrono::milliseconds((user + system) * 1000 / sysconf(_SC_CLK_TCK));
}

// A shrine-server of its own, with 256 descriptors and a connection limit above that.
class OutOfDescriptorsTest : public ::testing::Test {
  protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizers probe memory through a pipe: in a process out of descriptors their
        // own checks fail and report errors that are not there.
        GTEST_SKIP() << "needs a server built without sanitizers";
#endif
        int pipeFds[2];
        ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
        errors_ = pipeFds[0];
        child_ = shrine::test::Spawn(
            {"/bin/sh", "-c", "ulimit -n 256 && exec \"$0\" \"$@\"", SHRINE_SERVER_BINARY, "serve",
             "--data-dir", dataDir_.Path().string(), "--listen", "127.0.0.1:0", "--max-connections",
             "1000", "--quiet"},
            pipeFds[1]);
        ::close(pipeFds[1]);
        const std::string marker = "listening on https://127.0.0.1:";
        ASSERT_TRUE(ReadUntil(marker, 10s)) << stderr_;
        const size_t at = stderr_.find(marker) + marker.size();
        ASSERT_TRUE(ReadUntil("/api/", 1s));
        port_ = std::stoi(stderr_.substr(at));
    }
    void TearDown() override {
        if (child_ <= 0) {
            return;  // skipped or never started
        }
        ::kill(child_, SIGTERM);
        EXPECT_EQ(shrine::test::WaitForExit(child_), 0);
        ::close(errors_);
    }

    // Reads the child's stderr until it holds text.
    bool ReadUntil(const std::string& text, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (stderr_.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            pollfd readable{errors_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
                return false;
            }
            char buffer[1024];
            const auto got = ::read(errors_, buffer, sizeof buffer);
            if (got <= 0) {
                return false;
            }
            stderr_.append(buffer, static_cast<size_t>(got));
        }
        return true;
    }

    TempDir dataDir_;
    pid_t child_ = -1;
    int errors_ = -1;
    int port_ = 0;
    std::string stderr_;
};

TEST_F(OutOfDescriptorsTest, PausesWithoutSpinningAndServesOnceConnectionsClose) {
    Sockets crowd;
    ASSERT_TRUE(crowd.Open(port_, 300));
    ASSERT_TRUE(ReadUntil("out of file descriptors", 5s)) << stderr_;
    const auto before = CpuTime(child_);
    const std::chrono::milliseconds window = 1000ms;
    std::this_thread::sleep_for(window);
    // A spinning accept loop would use the whole window on every thread.
    EXPECT_LT(CpuTime(child_) - before, window / 10);

    crowd.CloseFirst(300);
    HttpClient client(port_, dataDir_.Path() / "ca.pem", {.timeoutMs = 5000});
    const HttpResult result = client.Send("POST", "/api/login/home", "");
    ReadUntil("\n\n", 100ms);  // whatever else it has said
    EXPECT_EQ(result.curlCode, CURLE_OK) << stderr_;
    EXPECT_EQ(result.status, 200);
    const size_t first = stderr_.find("out of file descriptors");
    EXPECT_EQ(stderr_.find("out of file descriptors", first + 1), std::string::npos) << stderr_;
}

}  // namespace
}  // namespace shrine::test
