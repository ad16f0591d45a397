// Every change of a player's points, tickets and coins leaves a ledger row, and the admin
// command rebuilds the balances from them.

#include "ServerSuite.h"

namespace shrine::test {
namespace {

// The test drives one player through a grant, an exchange, a draw and a prize application, then
// reads that player's ledger rows back in id order and compares them with a hand-written list. The
// rows must also add up to the account's counters, which the admin command reports, until a direct
// update of the account breaks the match.
class LedgerTest : public ServerSuite {};

TEST_F(LedgerTest, EachChangeIsARowAndTheRowsAddUpToTheCounters) {
    SetClock(FutureWeek(1) + 3600);
    const Player player = NewPlayer(UniqueName("台帳"));
    // The admin reply starts with the new prize's id; stoll reads that number and ignores what
    // follows it.
    const std::string prize = std::to_string(std::stoll(Admin({"prize", "add", "帳簿", "10"})));
    Grant(player, 50, 2);
    ASSERT_EQ(Post("fortune/exchange",
                   Session(player, {{"coin", "25"}, {"idempotencyKey", "ex-1"}}))["code"],
              0);
    const Json draw = Post("fortune/draw/", Session(player, {{"idempotencyKey", "draw-1"}}));
    ASSERT_EQ(draw["code"], 0);
    ASSERT_EQ(Post("prize/apply", Session(player, {{"prizeId", prize}, {"unit", "2"}}))["code"], 0);
    // Refused requests and repeats leave no row.
    EXPECT_EQ(Post("prize/apply", Session(player, {{"prizeId", prize}, {"unit", "100"}}))["code"],
              1);
    // The key is that of the draw above, so this counts as the same draw: a second ticket spent
    // would add a fifth row.
    Post("fortune/draw/", Session(player, {{"idempotencyKey", "draw-1"}}));

    struct Row {
        int64_t points, tickets, coins;
        std::string reason, key;
    };
    const int64_t won = draw["args"]["point"];
    // Each row holds changes, not balances. 25 coins become 2 tickets with 5 coins left over, and
    // 2 units at 10 points cost 20.
    const std::vector<Row> expected = {
        {50, 2, 0, "admin grant", "-"},
        {0, 2, 5, "exchange", "ex-1"},
        {won, -1, 0, "draw", "draw-1"},
        {-20, 0, 0, "apply", "-"},
    };
    std::vector<Row> rows;
    {
        auto connection = database_->Acquire();
        auto stmt = connection->Query(
            "SELECT points, tickets, coins, reason, request_key, instance FROM ledger "
            "WHERE account_id = ? ORDER BY id",
            player.userId);
        while (stmt.Step()) {
            // A change made without a key has NULL in request_key, shown here as "-" to match the
            // expected rows.
            rows.push_back({stmt.Int(0), stmt.Int(1), stmt.Int(2), stmt.Text(3),
                            stmt.IsNull(4) ? "-" : stmt.Text(4)});
            EXPECT_FALSE(stmt.Text(5).empty());
        }
    }
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].points, expected[i].points) << expected[i].reason;
        EXPECT_EQ(rows[i].tickets, expected[i].tickets) << expected[i].reason;
        EXPECT_EQ(rows[i].coins, expected[i].coins) << expected[i].reason;
        EXPECT_EQ(rows[i].reason, expected[i].reason);
        EXPECT_EQ(rows[i].key, expected[i].key) << expected[i].reason;
    }
    const std::string shown = Admin({"player", "show", player.userId});
    // Points are 50 + won - 20, tickets 2 + 2 - 1 = 3, coins 5.
    EXPECT_NE(shown.find("ledger points " + std::to_string(30 + won) +
                         " tickets 3 coins 5: matches the counters\n"),
              std::string::npos)
        << shown;

    // A counter changed behind the server's back is found out.
    database_->Write([&](shrine_server::Connection& db) {
        // This adds 5 points without a ledger row, so the rows now sum to 5 less than the counter.
        db.Query("UPDATE accounts SET points = points + 5 WHERE id = ?", player.userId).Run();
    });
    EXPECT_FALSE(LedgerMatches(player));
    EXPECT_NE(Admin({"player", "show", player.userId}).find("DIFFERS from the counters"),
              std::string::npos);
}

}  // namespace
}  // namespace shrine::test
