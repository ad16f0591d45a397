// This week's prizes, applications paid in points, the weekly lottery on the test clock,
// results and the claim of a won prize.

#include <latch>
#include <thread>

#include "ServerSuite.h"
#include "server/AdminCommands.h"
#include "server/JapanWeek.h"

namespace shrine::test {
namespace {

// Prizes are added through the admin command and applied for through the web API, so a test covers
// both ends. The tests that add prizes pass different numbers to FutureWeek, because a lottery
// draws a whole week at once and the expected counts, such as "drew 11 prizes", must not include
// another test's prizes.
class PrizeTest : public ServerSuite {
  protected:
    static int64_t AddPrize(const std::string& name, int price, int64_t week, int winners = 1) {
        // The command's output has to start with the new prize's id; stoll reads that number and
        // throws if there is none.
        return std::stoll(Admin({"prize", "add", name, std::to_string(price), "--week",
                                 std::to_string(week), "--winners", std::to_string(winners)}));
    }
    static Json Apply(const Player& player, int64_t prizeId, const std::string& units) {
        return Post("prize/apply",
                    Session(player, {{"prizeId", std::to_string(prizeId)}, {"unit", units}}));
    }
    // "admin lottery verify": its exit status, with what it printed in out.
    static int Verify(int64_t week, std::string& out) {
        // AdminCommands is run directly here because the caller needs the exit status as well as
        // the text. Both streams end up in out, which is overwritten on each call.
        std::ostringstream printed;
        std::ostringstream errors;
        const int status = shrine_server::AdminCommands(*database_)
                               .Run({"lottery", "verify", std::to_string(week)}, printed, errors);
        out = printed.str() + errors.str();
        return status;
    }
    static void Change(const std::string& sql) {
        // Changes rows behind the server's back, which is how the verify test makes a recorded
        // draw and its entries disagree.
        database_->Write([&](shrine_server::Connection& db) { db.Execute(sql); });
    }
    // The result points into the list passed in, so the caller must keep that list in a variable
    // while using it. It is nullptr when the prize is not listed.
    static const Json* Find(const Json& list, int64_t prizeId) {
        for (const auto& item : list) {
            if (item["prizeId"] == prizeId) {
                return &item;
            }
        }
        return nullptr;
    }
};

TEST_F(PrizeTest, FreshServerHasDemoPrizesAndNews) {
    const Player player = NewPlayer(UniqueName("初見"));
    // A lower bound, so further prizes or news on the same server do not break the test.
    EXPECT_GE(Post("prize/list", Session(player))["args"]["prizeList"].size(), 3u);
    EXPECT_GE(Post("news/list", Session(player))["args"]["allUserNewsList"].size(), 3u);
}

TEST_F(PrizeTest, ListShowsThisWeeksPrizesWithOwnUnitsAndDeadline) {
    const int64_t week = FutureWeek(1);
    const int64_t open = AddPrize("扇子", 10, week);
    const int64_t later = AddPrize("来週の景品", 10, week + kWeek);
    const Player player = NewPlayer(UniqueName("一覧"));
    Grant(player, 100);

    // Week boundaries in Japan time: Sunday 00:00 opens, Saturday 23:59:59 is the last second.
    SetClock(week - 1);
    // One second before Sunday 00:00 the prize must still be hidden.
    const Json before = Post("prize/list", Session(player))["args"]["prizeList"];
    EXPECT_EQ(Find(before, open), nullptr);
    SetClock(week);
    // The very first second of the week already accepts applications. Three units at 10 points
    // take 30 of the 100 granted, which leaves the 70 checked below.
    ASSERT_EQ(Apply(player, open, "3")["code"], 0);
    SetClock(week + kWeek - 1);
    const Json list = Post("prize/list", Session(player));
    const Json* prize = Find(list["args"]["prizeList"], open);
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ((*prize)["unit"], 3);
    EXPECT_EQ((*prize)["prizePrice"], 10);
    EXPECT_EQ((*prize)["prizeName"], "扇子");
    // The deadline is the last second that still counts, not the first one of the next week.
    // Cutting 11 characters drops the date and the separator and leaves the time of day.
    EXPECT_EQ((*prize)["deadline"], week + kWeek - 1);
    EXPECT_EQ(shrine_server::JapanWeek::Format((*prize)["deadline"]).substr(11), "23:59");
    EXPECT_EQ(list["args"]["omikujiPoint"], 70);
    EXPECT_EQ(Find(list["args"]["prizeList"], later), nullptr);
}

TEST_F(PrizeTest, ApplyNeedsPointsForPriceTimesUnits) {
    const int64_t week = FutureWeek(2);
    SetClock(week + 3600);
    const int64_t prize = AddPrize("御守り", 10, week);
    const int64_t lastWeeks = AddPrize("先週の景品", 10, week - kWeek);
    const Player player = NewPlayer(UniqueName("応募"));
    Grant(player, 30);
    struct Case {
        int64_t prizeId;
        const char* units;
        int code;
        int pointsAfter;
    };
    // The cases share one balance, so their order matters. The refusals come first and must leave
    // all 30 points in place, then 3 x 10 spends exactly 30, and the last case finds 0 points
    // where 10 are needed.
    const Case cases[] = {
        {prize, "4", 1, 30},                                                   // 40 needed
        {prize, "0", 1, 30},  {prize, "101", 1, 30}, {lastWeeks, "1", 1, 30},  // closed
        {999999, "1", 1, 30},                                                  // no such prize
        {prize, "3", 0, 0},                                                    // exactly enough
        {prize, "1", 1, 0},
    };
    for (const auto& c : cases) {
        const Json reply = Apply(player, c.prizeId, c.units);
        EXPECT_EQ(reply["code"], c.code) << c.prizeId << " x" << c.units;
        EXPECT_EQ(Points(player), c.pointsAfter) << c.prizeId << " x" << c.units;
        if (c.code == 0) {
            EXPECT_EQ(reply["args"]["omikujiPoint"], c.pointsAfter);
        }
    }
}

TEST_F(PrizeTest, ParallelApplicationsNeverOverspend) {
    const int64_t week = FutureWeek(3);
    SetClock(week + 3600);
    const int64_t prize = AddPrize("人気の景品", 10, week);
    const Player player = NewPlayer(UniqueName("並列"));
    Grant(player, 1000);  // enough for 100 of the 200 requests

    constexpr int kRequests = 200;
    // Holds the threads back until all 200 have built their client, so that the requests reach the
    // server close together and compete for the same balance.
    std::latch ready(kRequests);
    // A request without a proper reply stays at -1 and counts as neither accepted nor refused, so
    // the exact counts below fail instead of hiding it.
    std::vector<int> codes(kRequests, -1);
    std::vector<std::thread> threads;
    const std::string body =
        HttpClient::Encode(Session(player, {{"prizeId", std::to_string(prize)}, {"unit", "1"}}));
    for (int i = 0; i < kRequests; ++i) {
        // The index is copied because the loop variable moves on while the thread runs. What is
        // taken by reference outlives the threads, since they are joined before the test ends.
        threads.emplace_back([&, i] {
            HttpClient client(Port(), DataDir() / "ca.pem");
            ready.arrive_and_wait();
            const HttpResult result = client.Send("POST", "/api/prize/apply", body);
            if (result.curlCode == 0 && result.status == 200) {
                // Each thread writes its own element and the vector is not resized meanwhile, so
                // no lock is needed.
                codes[i] = Json::parse(result.body)["code"];
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // 1000 points at 10 each pay for exactly 100 requests. More zeros would mean that two requests
    // spent the same points, fewer that a payable one was refused.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0), 100);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 1), 100);
    EXPECT_EQ(Points(player), 0);
    EXPECT_TRUE(LedgerMatches(player));
    const Json list = Post("prize/list", Session(player))["args"]["prizeList"];
    const Json* listed = Find(list, prize);
    ASSERT_NE(listed, nullptr);
    // The accepted single units add up on one prize, so 100 here shows that no parallel update was
    // lost.
    EXPECT_EQ((*listed)["unit"], 100);
}

TEST_F(PrizeTest, LotteryRunsAtTheFirstRequestAfterSundayAndWinnersClaimInTheDrawWeek) {
    const int64_t week = FutureWeek(4);
    SetClock(week + 3600);
    const int64_t prize = AddPrize("大吉賞", 10, week, 2);
    const Player a = NewPlayer(UniqueName("当選"));
    const Player b = NewPlayer(UniqueName("当選"));
    const Player loser = NewPlayer(UniqueName("落選"));
    const Player bystander = NewPlayer(UniqueName("見物"));
    for (const Player* p : {&a, &b, &loser}) {
        Grant(*p, 10);
    }
    // Two winners among three single-unit entries; then the loser is whoever is left.
    ASSERT_EQ(Apply(a, prize, "1")["code"], 0);
    ASSERT_EQ(Apply(b, prize, "1")["code"], 0);
    ASSERT_EQ(Apply(loser, prize, "1")["code"], 0);

    SetClock(week + kWeek - 1);
    // In the last second of the week the draw has not happened yet, even for someone who applied.
    EXPECT_TRUE(Post("lottery/check", Session(a))["args"]["lotteryResultList"].empty());

    const int64_t drawAt = week + kWeek;
    SetClock(drawAt);
    Post("news/list", Session(bystander));  // any request draws the finished week
    // Who wins is left to chance, so the players are sorted by their result and the rest of the
    // test speaks of winners[0], winners[1] and losers[0] instead of a, b and loser.
    std::vector<const Player*> winners, losers;
    for (const Player* p : {&a, &b, &loser}) {
        const Json results = Post("lottery/check", Session(*p))["args"]["lotteryResultList"];
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0]["prizeId"], prize);
        EXPECT_EQ(results[0]["prizeName"], "大吉賞");
        // No one has claimed yet; entryFlg turns true once a claim is accepted, as checked near
        // the end.
        EXPECT_EQ(results[0]["entryFlg"], false);
        (results[0]["winnerFlg"] ? winners : losers).push_back(p);
    }
    // These two stop the test on a wrong count, because the code below indexes into both lists.
    ASSERT_EQ(winners.size(), 2u);
    ASSERT_EQ(losers.size(), 1u);
    EXPECT_TRUE(Post("lottery/check", Session(bystander))["args"]["lotteryResultList"].empty());
    const Json winnerNews = Post("news/list", Session(*winners[0]))["args"]["userNewsList"];
    ASSERT_EQ(winnerNews.size(), 1u);
    // The news is dated with the test clock at the draw.
    EXPECT_EQ(winnerNews[0]["created_at"], shrine_server::JapanWeek::Format(drawAt));
    EXPECT_TRUE(Post("news/list", Session(*losers[0]))["args"]["userNewsList"].empty());

    auto receive = [prize](const Player& p, const std::string& mail) {
        return Post("receive/entry",
                    Session(p, {{"prizeId", std::to_string(prize)}, {"mail", mail}}))["args"];
    };
    struct Case {
        const Player* player;
        const char* mail;
        int64_t at;
        bool accepted;
        int errorCode;
    };
    // Code 1 is for a player who did not win, 2 for a claim after the draw week, 3 for a win
    // already claimed and 4 for a mail address that is refused. Order matters: winners[0] fails
    // three times with 4 and can still claim in the last second, and a second try then gives 3.
    // The late claim uses winners[1], so it does not touch that win.
    const Case cases[] = {
        {losers[0], "loser@example.jp", drawAt, false, 1},
        {&bystander, "x@example.jp", drawAt, false, 1},
        {winners[0], "not-an-address", drawAt, false, 4},
        {winners[0], "a b@example.jp", drawAt, false, 4},
        {winners[0], "miko@example..jp", drawAt, false, 4},
        {winners[1], "late@example.jp", drawAt + kWeek, false, 2},  // after Saturday 23:59:59
        {winners[0], "MIKO@Example.Tokyo", drawAt + kWeek - 1, true, 0},
        {winners[0], "again@example.jp", drawAt + kWeek - 1, false, 3},
    };
    for (const auto& c : cases) {
        // The clock also goes backwards here, from the first second after the draw week to its
        // last one.
        SetClock(c.at);
        const Json reply = receive(*c.player, c.mail);
        EXPECT_EQ(reply["entryFlg"], c.accepted) << c.mail;
        EXPECT_EQ(reply["errorCode"], c.errorCode) << c.mail;
    }
    const Json claimed = Post("lottery/check", Session(*winners[0]))["args"]["lotteryResultList"];
    EXPECT_EQ(claimed[0]["entryFlg"], true);
    // A prize id that is no number fails the request as a whole, with code 1 in the reply itself
    // and not an errorCode in its args.
    EXPECT_EQ(Post("receive/entry", Session(a, {{"prizeId", "x"}, {"mail", "a@b.jp"}}))["code"], 1);
}

TEST_F(PrizeTest, AdminRunsALotteryAndUnitsWeighTheChances) {
    const int64_t week = FutureWeek(5);
    SetClock(week + 3600);
    // A prize with one 100-unit entry against one 1-unit entry, ten times over: the
    // heavy entry must win nearly always (each loss has chance 1/101).
    const Player heavy = NewPlayer(UniqueName("重"));
    const Player light = NewPlayer(UniqueName("軽"));
    // At one point a unit, this pays for ten entries of 100 units with nothing to spare, and the
    // light player's 10 points pay for ten single units.
    Grant(heavy, 100 * 10);
    Grant(light, 10);
    std::vector<int64_t> prizes;
    for (int i = 0; i < 10; ++i) {
        prizes.push_back(AddPrize("景品" + std::to_string(i), 1, week));
        ASSERT_EQ(Apply(heavy, prizes.back(), "100")["code"], 0);
        ASSERT_EQ(Apply(light, prizes.back(), "1")["code"], 0);
    }
    // A prize without entrants is drawn as well, which makes the count below 11 and not 10.
    const int64_t empty = AddPrize("誰も応募しない", 1, week);
    EXPECT_EQ(Admin({"lottery", "run", "--week", "now"}),
              "drew 11 prizes of the week from " + shrine_server::JapanWeek::Format(week) + "\n");
    auto wins = [](const Player& player) {
        const Json results = Post("lottery/check", Session(player))["args"]["lotteryResultList"];
        int won = 0;
        for (const auto& result : results) {
            // Adds 1 for a win and 0 for a loss.
            won += result["winnerFlg"].get<bool>();
        }
        return won;
    };
    const int heavyWins = wins(heavy);
    const int lightWins = wins(light);
    // Each of the ten contested prizes has one winner, AddPrize's default, and two entrants, so
    // the wins of both must add up to 10.
    EXPECT_EQ(heavyWins + lightWins, 10);
    // Falling below 8 takes three or more light wins out of ten at 1/101 each, which chance brings
    // about roughly once in 9,000 runs.
    EXPECT_GE(heavyWins, 8);
    // A drawn prize is closed, and drawing again draws nothing.
    EXPECT_EQ(Apply(heavy, empty, "1")["code"], 1);
    // The space after the 0 is part of the comparison, so the number has to be 0 as a whole.
    EXPECT_EQ(Admin({"lottery", "run", "--week", "now"}).substr(0, 7), "drew 0 ");
}

TEST_F(PrizeTest, ParallelClaimsOfOneWinAreClaimedOnce) {
    const int64_t week = FutureWeek(6);
    SetClock(week + 3600);
    constexpr int kRounds = 3;
    constexpr int kClaims = 16;
    const Player winner = NewPlayer(UniqueName("取り合い"));
    // One point per round, as each round's prize costs 1 and gets a single unit.
    Grant(winner, kRounds);
    std::vector<int64_t> prizes;
    for (int round = 0; round < kRounds; ++round) {
        prizes.push_back(AddPrize("一つだけ" + std::to_string(round), 1, week));
        ASSERT_EQ(Apply(winner, prizes.back(), "1")["code"], 0);
    }
    // The player is the sole entrant for each of these prizes, so the win is certain and the
    // rounds can go straight to claiming.
    Admin({"lottery", "run", "--week", "now"});
    for (int64_t prize : prizes) {
        std::latch ready(kClaims);
        std::vector<Json> replies(kClaims);
        std::vector<std::thread> threads;
        for (int i = 0; i < kClaims; ++i) {
            threads.emplace_back([&, i] {
                HttpClient client(Port(), DataDir() / "ca.pem");
                // Every claim carries a different mail address, so the stored one tells which
                // claim got through. The body is built before the latch, leaving just the sending
                // to the race.
                const std::string body = HttpClient::Encode(
                    Session(winner, {{"prizeId", std::to_string(prize)},
                                     {"mail", "claim" + std::to_string(i) + "@example.jp"}}));
                ready.arrive_and_wait();
                const HttpResult result = client.Send("POST", "/api/receive/entry", body);
                replies[static_cast<size_t>(i)] = Json::parse(result.body)["args"];
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        std::string acceptedMail;
        int accepted = 0;
        for (int i = 0; i < kClaims; ++i) {
            const Json& reply = replies[static_cast<size_t>(i)];
            // Both fields must agree before a claim counts as accepted; any other reply has to be
            // the "already claimed" refusal.
            if (reply["entryFlg"] == true && reply["errorCode"] == 0) {
                ++accepted;
                acceptedMail = "claim" + std::to_string(i) + "@example.jp";
            } else {
                EXPECT_EQ(reply["errorCode"], 3) << reply.dump();  // already claimed
                EXPECT_EQ(reply["entryFlg"], false);
            }
        }
        EXPECT_EQ(accepted, 1) << prize;
        // Reads the table directly, because the replies alone cannot show whether a refused claim
        // overwrote the accepted address.
        auto connection = database_->Acquire();
        auto stored = connection->Query(
            "SELECT mail FROM entries WHERE prize_id = ? AND account_id = ?", prize, winner.userId);
        // Step moves to the first row, so it must succeed before the column is read.
        ASSERT_TRUE(stored.Step());
        EXPECT_EQ(stored.Text(0), acceptedMail);
    }
}

TEST_F(PrizeTest, ALotteryDrawnAgainFromItsSeedMatchesAndAnyChangeShows) {
    const int64_t week = FutureWeek(7);
    SetClock(week + 3600);
    const int64_t prize = AddPrize("検証の景品", 1, week, 2);
    std::vector<Player> players;
    for (int i = 0; i < 5; ++i) {
        players.push_back(NewPlayer(UniqueName("検証")));
        // Player i gets i + 1 points and spends them all, so the entries weigh 1, 2, 3, 4 and 5
        // units. Unequal weights make the repeated draw depend on units as well as on the seed.
        Grant(players.back(), i + 1);
        ASSERT_EQ(Apply(players.back(), prize, std::to_string(i + 1))["code"], 0);
    }
    Admin({"lottery", "run", "--week", "now"});
    std::string out;
    EXPECT_EQ(Verify(week, out), 0) << out;
    EXPECT_NE(out.find("検証の景品: match (5 entrants, winners "), std::string::npos) << out;

    const std::string id = std::to_string(prize);
    struct Case {
        const char* what;
        std::string change, undo, shows;
    };
    // Each undo reverses its change exactly: 1 - winner applied twice gives the old flag, units go
    // up and down by one, and substr from position 2, counted from 1 in SQL, drops the added x.
    const Case cases[] = {
        {"a winner flag moved", "UPDATE entries SET winner = 1 - winner WHERE prize_id = " + id,
         "UPDATE entries SET winner = 1 - winner WHERE prize_id = " + id, "the entries mark"},
        {"an entry paid after the draw",
         "UPDATE entries SET units = units + 1 WHERE prize_id = " + id,
         "UPDATE entries SET units = units - 1 WHERE prize_id = " + id, "the entries are now"},
        {"a record that names other winners",
         "UPDATE lottery_draws SET winners = 'x' || winners WHERE prize_id = " + id,
         "UPDATE lottery_draws SET winners = substr(winners, 2) WHERE prize_id = " + id,
         "drawn again, the seed picks"},
    };
    // The undo has to run before the next case, or that case would start from a draw that already
    // differs. The verify after the loop shows that everything is back in place.
    for (const Case& c : cases) {
        Change(c.change);
        EXPECT_EQ(Verify(week, out), 1) << c.what;
        // The reason must stand on the line right after DIFFERENT, so this also fails when a
        // change is noticed for another reason.
        EXPECT_NE(out.find("DIFFERENT\n  " + c.shows), std::string::npos) << c.what << "\n" << out;
        Change(c.undo);
    }
    EXPECT_EQ(Verify(week, out), 0) << out;
    Change("DELETE FROM lottery_draws WHERE prize_id = " + id);
    // With its record gone the draw cannot be repeated. That is reported in the text but is not a
    // failure, so the status stays 0.
    EXPECT_EQ(Verify(week, out), 0);
    EXPECT_NE(out.find("drawn before draws were recorded"), std::string::npos) << out;
}

}  // namespace
}  // namespace shrine::test
