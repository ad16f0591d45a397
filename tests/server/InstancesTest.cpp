// Several server instances on one database: the suite's own server and two more processes
// that share its data folder (and so its certificate) and its database.

#include <atomic>
#include <latch>
#include <thread>

#include "ServerSuite.h"
#include "tests/support/ServerProcess.h"

namespace shrine::test {
namespace {

using namespace std::chrono_literals;

// Sends overlapping requests to three servers that share their state and then checks that the sums
// agree: points left, units entered, winners drawn and the account's ledger. Each worker thread
// has its own HttpClient bound to one port, and latches line the threads up where requests must
// leave together. Results go into atomics or into one slot per thread and are checked after the
// threads are joined. The extra processes are static and shared by the tests; the test that kills
// one stands last and takes it out of the list.
class InstancesTest : public ServerSuite {
  protected:
    static void SetUpTestSuite() {
        // The base suite goes first: the data folder and database handed to the other processes
        // come from it.
        ServerSuite::SetUpTestSuite();
        const std::string database = postgres_ ? postgres_->Url() : "";
        for (int i = 0; i < 2; ++i) {
            others_.push_back(std::make_unique<ServerProcess>(DataDir(), database, false));
        }
    }
    static void TearDownTestSuite() {
        // The processes go before the base suite is torn down, because they work on its folder and
        // database.
        others_.clear();
        ServerSuite::TearDownTestSuite();
    }

    // The three instances' ports: this process's server first.
    static std::vector<int> Ports() {
        std::vector<int> ports{Port()};
        for (const auto& other : others_) {
            ports.push_back(other->Port());
        }
        return ports;
    }
    // The suite's own Post takes no port; this one goes wherever the given client points.
    static HttpResult PostTo(HttpClient& client, const std::string& endpoint,
                             const Fields& fields) {
        return client.Send("POST", "/api/" + endpoint, HttpClient::Encode(fields));
    }
    static int CodeOf(const HttpResult& result) {
        // A broken connection or an HTTP error becomes -1, which can't be mistaken for the reply
        // codes 0 and 1. Returning early also keeps a missing or partial body away from the JSON
        // parser.
        if (result.curlCode != 0 || result.status != 200) {
            return -1;
        }
        return Json::parse(result.body)["code"];
    }
    // Expects a query with one parameter that gives one row. SUM over no rows is NULL, so a caller
    // that may find none wraps it in COALESCE.
    static int64_t Count(const std::string& sql, const std::string& value) {
        auto connection = database_->Acquire();
        auto row = connection->Query(sql, value);
        row.Step();
        return row.Int(0);
    }

    // Order matters: the first process runs the admin commands, the last is the one that gets
    // killed.
    static std::vector<std::unique_ptr<ServerProcess>> others_;
};

std::vector<std::unique_ptr<ServerProcess>> InstancesTest::others_;

TEST_F(InstancesTest, ParallelApplicationsOverThreeInstancesSpendEachPointOnce) {
    constexpr int kApplications = 200;
    constexpr int kAffordable = 100;
    const int64_t prize = std::stoll(Admin({"prize", "add", "分散の景品", "7"}));
    const Player player = NewPlayer(UniqueName("分散"));
    // 700 points at 7 each pay for exactly 100 of the 200 applications, so one point spent twice
    // or lost would shift the counts below.
    Grant(player, 7 * kAffordable);
    const auto ports = Ports();
    const Fields fields = Session(player, {{"prizeId", std::to_string(prize)}, {"unit", "1"}});

    std::atomic<int> accepted{0};
    std::atomic<int> refused{0};
    std::latch start(kApplications);
    std::vector<std::thread> threads;
    for (int i = 0; i < kApplications; ++i) {
        // The index is captured by value because the loop moves on while the thread runs; the rest
        // is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            HttpClient client(ports[static_cast<size_t>(i) % ports.size()], DataDir() / "ca.pem");
            // Nobody sends until all 200 threads have their client, so the applications meet on
            // the same balance instead of trickling in.
            start.arrive_and_wait();
            // A failed connection gives -1 and is counted as refused, so the two counters add up
            // to 200 in any case.
            const int code = CodeOf(PostTo(client, "prize/apply", fields));
            (code == 0 ? accepted : refused)++;
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(accepted, kAffordable);
    EXPECT_EQ(refused, kApplications - kAffordable);
    EXPECT_EQ(Points(player), 0);
    // The stored entries are checked as well as the replies: a unit accepted but not written, or
    // written twice, would show here.
    EXPECT_EQ(Count("SELECT SUM(units) FROM entries WHERE account_id = ?", player.userId),
              kAffordable);
    EXPECT_TRUE(LedgerMatches(player));
}

TEST_F(InstancesTest, RepeatsOfOneKeyedApplicationOnEveryInstanceAtOnceSpendOnce) {
    constexpr int kRepeats = 24;
    const int64_t prize = std::stoll(Admin({"prize", "add", "一度きり", "9"}));
    const Player player = NewPlayer(UniqueName("一度"));
    Grant(player, 90);
    const auto ports = Ports();
    // The fields are shared by all threads, so 24 requests, 8 for each instance, carry the same
    // key and content.
    const Fields fields = Session(
        player, {{"prizeId", std::to_string(prize)}, {"unit", "3"}, {"idempotencyKey", "once"}});
    // Sized before the threads start; each writes only its own element, so no lock is needed.
    std::vector<std::string> bodies(kRepeats);
    std::latch start(kRepeats);
    std::vector<std::thread> threads;
    for (int i = 0; i < kRepeats; ++i) {
        threads.emplace_back([&, i] {
            HttpClient client(ports[static_cast<size_t>(i) % ports.size()], DataDir() / "ca.pem");
            start.arrive_and_wait();
            bodies[static_cast<size_t>(i)] = PostTo(client, "prize/apply", fields).body;
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const Json first = Json::parse(bodies[0]);
    EXPECT_EQ(first["code"], 0);
    // 3 units at 9 points are 27, and 90 - 27 = 63. A second run would have left 36.
    EXPECT_EQ(first["args"]["omikujiPoint"], 63);
    for (const std::string& body : bodies) {
        // Compared as text, so the request that did the work and those that came after it must
        // have got identical bytes, whichever instance answered.
        EXPECT_EQ(body, bodies[0]);
    }
    EXPECT_EQ(Points(player), 63);
    EXPECT_EQ(Count("SELECT SUM(units) FROM entries WHERE account_id = ?", player.userId), 3);
    EXPECT_TRUE(LedgerMatches(player));
}

TEST_F(InstancesTest, ApplicationsRacingTheDrawAreInItOrRefusedAndTheDrawVerifies) {
    constexpr int kThreads = 8;
    constexpr int kPrice = 2;
    constexpr int kLimit = 5000;
    const int64_t prize = std::stoll(Admin({"prize", "add", "締切の景品", std::to_string(kPrice)}));
    std::vector<Player> players;
    for (int i = 0; i < kThreads; ++i) {
        players.push_back(NewPlayer(UniqueName("締切")));
        // Even all 5000 applications would cost only 10000 points, so no thread is refused for
        // want of points and a refusal can be put down to the draw.
        Grant(players.back(), 100000);
    }
    std::vector<int64_t> acknowledged(kThreads, 0);
    std::atomic<int> total{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            // The two other instances take the applications; the draw comes from outside.
            HttpClient client(others_[static_cast<size_t>(i) % others_.size()]->Port(),
                              DataDir() / "ca.pem");
            const Fields fields = Session(players[static_cast<size_t>(i)],
                                          {{"prizeId", std::to_string(prize)}, {"unit", "1"}});
            // Until the draw refuses them; a bounded number, should the draw never come.
            for (int n = 0; n < kLimit; ++n) {
                const int code = CodeOf(PostTo(client, "prize/apply", fields));
                if (code != 0) {
                    // Also fails on -1, so a dropped connection doesn't pass for the refusal that
                    // ends the loop.
                    EXPECT_EQ(code, 1);  // the prize is drawn
                    return;
                }
                // The slot belongs to this thread and is read after the join; the shared total
                // only tells the main thread when to draw.
                ++acknowledged[static_cast<size_t>(i)];
                ++total;
            }
            ADD_FAILURE() << i << ": never refused";
        });
    }
    // The draw starts once at least 100 units are accepted, so it lands among running requests.
    // The wait is bounded, and a timeout fails the test but still lets the draw end the threads.
    EXPECT_TRUE(WaitFor([&] { return total >= 100; }, 30s));
    others_.front()->Admin({"lottery", "run", "--week", "now"});
    for (auto& thread : threads) {
        thread.join();
    }
    std::string recorded;
    {
        auto connection = database_->Acquire();
        auto draw =
            connection->Query("SELECT entrants FROM lottery_draws WHERE prize_id = ?", prize);
        ASSERT_TRUE(draw.Step());
        // With a comma at both ends, each entry in the list stands between commas, the first and
        // the last included.
        recorded = "," + draw.Text(0) + ",";
    }
    for (int i = 0; i < kThreads; ++i) {
        const Player& player = players[static_cast<size_t>(i)];
        // For player 5 with 12 units the text sought is ",5:12,": the first comma keeps it from
        // matching player 15, the last from matching 120 units. With no units ",5:" is sought and
        // must be absent.
        const int64_t units = acknowledged[static_cast<size_t>(i)];
        // Every acknowledged unit was in the draw, and only those were paid for (a thread
        // the draw beat to its first application has no entry).
        const std::string entry =
            "," + player.userId + (units > 0 ? ":" + std::to_string(units) + "," : ":");
        EXPECT_EQ(recorded.find(entry) != std::string::npos, units > 0)
            << i << " acknowledged " << units << ", the draw had " << recorded;
        // The price is taken for acknowledged units only, so an application refused by the draw
        // must not have cost anything.
        EXPECT_EQ(Points(player), 100000 - kPrice * units) << i;
        EXPECT_TRUE(LedgerMatches(player)) << i;
    }
    EXPECT_NE(Admin({"lottery", "verify", "now"}).find(": match ("), std::string::npos);
}

TEST_F(InstancesTest, ALotteryDueOnEveryInstanceAtOnceIsDrawnOnce) {
    const int64_t week = FutureWeek(3);
    SetClock(week + 3600);
    // Two winners among three entrants, so a draw repeated by another instance has room to pick
    // someone else.
    const int64_t prize = std::stoll(Admin({"prize", "add", "同時抽選", "1", "--winners", "2"}));
    std::vector<Player> players;
    for (int i = 0; i < 3; ++i) {
        players.push_back(NewPlayer(UniqueName("同時")));
        Grant(players.back(), 5);
        ASSERT_EQ(Post("prize/apply", Session(players.back(), {{"prizeId", std::to_string(prize)},
                                                               {"unit", "5"}}))["code"],
                  0);
    }
    // Every instance has the undrawn week in its cache; then the week ends for all at once.
    const auto ports = Ports();
    for (int port : ports) {
        HttpClient client(port, DataDir() / "ca.pem");
        ASSERT_EQ(CodeOf(PostTo(client, "news/list", Session(players[0]))), 0);
    }
    // One minute past the end of the week. No draw is ordered by command here; the requests below
    // are what sets it off.
    SetClock(week + kWeek + 60);
    constexpr int kPerInstance = 8;
    // Three instances with 8 threads each: all 24 requests wait here and find the draw due
    // together.
    std::latch start(static_cast<ptrdiff_t>(ports.size() * kPerInstance));
    std::vector<std::thread> threads;
    std::atomic<int> failed{0};
    for (size_t i = 0; i < ports.size() * kPerInstance; ++i) {
        threads.emplace_back([&, i] {
            HttpClient client(ports[i % ports.size()], DataDir() / "ca.pem");
            start.arrive_and_wait();
            // Port and player are both picked by i modulo three, so each player keeps to one
            // instance and each instance hears from one player.
            if (CodeOf(PostTo(client, "news/list", Session(players[i % players.size()]))) != 0) {
                ++failed;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failed, 0);
    // Counted over this test's own players, so rows that other tests left in the shared database
    // don't matter.
    int64_t winners = 0;
    int64_t news = 0;
    for (const Player& player : players) {
        winners += Count("SELECT COUNT(*) FROM entries WHERE winner = 1 AND account_id = ?",
                         player.userId);
        news += Count("SELECT COUNT(*) FROM news WHERE account_id = ?", player.userId);
    }
    EXPECT_EQ(winners, 2);
    // One message for each winner. An instance that drew again could add winners or announce the
    // same ones twice.
    EXPECT_EQ(news, 2);
}

TEST_F(InstancesTest, AMaintenanceSwitchReachesEveryInstanceAtItsNextRequest) {
    const Player player = NewPlayer(UniqueName("保守"));
    std::vector<std::unique_ptr<HttpClient>> clients;
    for (int port : Ports()) {
        clients.push_back(std::make_unique<HttpClient>(port, DataDir() / "ca.pem"));
        // Each instance must first answer normally, so that the refusal after the switch is known
        // to be a change.
        ASSERT_EQ(CodeOf(PostTo(*clients.back(), "game/ranking", Session(player))), 0);
    }
    for (const char* state : {"on", "off"}) {
        // The admin command, as an operator runs it on one instance's machine.
        others_.front()->Admin({"maintenance", state});
        for (const auto& client : clients) {
            // Sent right after the command with no wait between, so an instance that held on to
            // the old state for a while would fail here.
            const Json reply = Json::parse(PostTo(*client, "game/ranking", Session(player)).body);
            EXPECT_EQ(reply["code"], std::string(state) == "on" ? 1 : 0) << state;
            EXPECT_EQ(reply["args"]["mainteFlg"], std::string(state) == "on") << state;
        }
    }
}

TEST_F(InstancesTest, AnInstanceKilledUnderLoadLosesNoAcknowledgedWrite) {
    // One player per thread applying a unit at a time; half of them on the instance that
    // dies. Every thread has a fixed number of applications to send, so the test's work is
    // the same on a quiet machine and a loaded one: each sends kBefore, then the victim is
    // killed while its threads go on sending (until their instance is gone) and the others
    // send kAround more; after the kill the others send kAfter.
    constexpr int kThreads = 12;
    constexpr int kPrice = 3;
    constexpr int kBefore = 10;
    constexpr int kAround = 10;
    constexpr int kAfter = 10;
    constexpr int kVictimLimit = 2000;  // far more than it takes to kill the instance
    const int64_t prize =
        std::stoll(Admin({"prize", "add", "耐障害の景品", std::to_string(kPrice)}));
    std::vector<Player> players;
    for (int i = 0; i < kThreads; ++i) {
        players.push_back(NewPlayer(UniqueName("耐障害")));
        // A victim's thread can send at most 2010 units, 6030 points, so nobody runs out and a
        // failed request has another cause.
        Grant(players.back(), 100000);
    }
    const int victim = others_.back()->Port();
    const int survivor = others_.front()->Port();
    // The extra place is the main thread's: it gets past this latch, and so to the kill, only when
    // all twelve threads have done their first ten.
    std::latch before(kThreads + 1);
    std::latch killed(1);
    std::vector<int> acknowledged(kThreads, 0);
    std::vector<int> sent(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            const bool onVictim = i % 2 == 0;
            // Even threads use the victim; 1, 5 and 9 use the first process and 3, 7 and 11 the
            // suite's own server.
            HttpClient client(onVictim ? victim : (i % 4 == 1 ? survivor : Port()),
                              DataDir() / "ca.pem");
            const Fields fields = Session(players[static_cast<size_t>(i)],
                                          {{"prizeId", std::to_string(prize)}, {"unit", "1"}});
            // Sends up to `count` applications; false at the first one not acknowledged.
            auto apply = [&](int count) {
                for (int n = 0; n < count; ++n) {
                    // Counted before the request leaves, while the acknowledgement is counted
                    // after the reply. A request cut off by the kill is therefore in sent only.
                    ++sent[static_cast<size_t>(i)];
                    if (CodeOf(PostTo(client, "prize/apply", fields)) != 0)
                        return false;
                    ++acknowledged[static_cast<size_t>(i)];
                }
                return true;
            };
            const bool allBefore = apply(kBefore);
            // Counted down even after a failure; otherwise the main thread would wait for this one
            // forever.
            before.count_down();
            if (!allBefore) {
                ADD_FAILURE() << i << ": refused before the kill";
            } else if (onVictim) {
                // Here failure is the goal: the loop should end at the first request that the dead
                // instance doesn't answer.
                EXPECT_FALSE(apply(kVictimLimit)) << i << ": its instance outlived the kill";
            } else {
                EXPECT_TRUE(apply(kAround)) << i << ": a surviving instance refused";
                // The ten before this line may overlap the kill; the ten after it are sent when
                // the process has already been killed.
                killed.wait();
                EXPECT_TRUE(apply(kAfter)) << i << ": a surviving instance refused";
            }
        });
    }
    before.arrive_and_wait();
    others_.back()->Kill();
    killed.count_down();
    for (auto& thread : threads) {
        thread.join();
    }
    // Only the live process stays listed, so later uses of the list don't reach for the dead one's
    // port.
    others_.pop_back();
    for (int i = 0; i < kThreads; ++i) {
        const Player& player = players[static_cast<size_t>(i)];
        // A player may have no entries, and COALESCE makes that 0 instead of NULL.
        const int64_t units = Count(
            "SELECT COALESCE(SUM(units), 0) FROM entries WHERE account_id = ?", player.userId);
        // Every acknowledged unit is there; one sent as the instance died may be too.
        EXPECT_GE(units, acknowledged[static_cast<size_t>(i)]) << i;
        // With 14 acknowledged and 15 sent, 14 or 15 stored units pass, 13 or 16 don't.
        EXPECT_LE(units, sent[static_cast<size_t>(i)]) << i;
        // Measured against stored units, not acknowledged ones: 15 stored must leave 99955 even if
        // the last reply never arrived, so entry and payment stand or fall together.
        EXPECT_EQ(Points(player), 100000 - kPrice * units) << i;
        EXPECT_TRUE(LedgerMatches(player)) << i;
    }
}

}  // namespace
}  // namespace shrine::test
