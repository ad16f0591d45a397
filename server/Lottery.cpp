/*
 * Picks the winners of undrawn prizes and tells them through their news. FirstUndrawnWeek and
 * IsDue answer whether a draw is waiting; DrawDue and DrawWeek collect prize ids and hand them one
 * by one to DrawPrize. The drawn_at column is the shared state: setting it claims the prize, so
 * the winners must be stored in the same transaction.
 */
#include "server/Lottery.h"

#include <string>
#include <vector>

#include "server/JapanWeek.h"
#include "server/NewsService.h"
#include "server/Secrets.h"

namespace shrine_server {

namespace {

struct Entrant {
    std::string accountId;
    uint64_t units;
};

// Reads all ids before returning, so the cursor is finished when DrawPrize starts updating the
// same table.
std::vector<int64_t> Undrawn(Connection& connection, const char* sql, int64_t week) {
    std::vector<int64_t> ids;
    auto stmt = connection.Query(sql, week);
    while (stmt.Step()) {
        ids.push_back(stmt.Int(0));
    }
    return ids;
}

}  // namespace

std::optional<int64_t> Lottery::FirstUndrawnWeek(Connection& connection) {
    auto row = connection.Query("SELECT MIN(week_start) FROM prizes WHERE drawn_at IS NULL");
    // MIN over no rows still yields one row, holding null, so Step alone cannot tell that nothing
    // is left.
    if (!row.Step() || row.IsNull(0)) {
        return std::nullopt;
    }
    return row.Int(0);
}

bool Lottery::IsDue(std::optional<int64_t> firstUndrawnWeek, int64_t now) {
    // With weeks starting at 100 and 200 and now inside the second, 100 is due and 200 is not, as
    // its prizes still take entries.
    return firstUndrawnWeek && *firstUndrawnWeek < JapanWeek::Start(now);
}

void Lottery::DrawDue(Connection& writer, int64_t now) {
    for (int64_t id : Undrawn(writer,
                              "SELECT id FROM prizes WHERE drawn_at IS NULL AND week_start < ? "
                              "ORDER BY id",
                              JapanWeek::Start(now))) {
        DrawPrize(writer, id, now);
    }
}

int Lottery::DrawWeek(Database& database, int64_t weekTime, int64_t now) {
    return database.Write([&](Connection& writer) {
        const auto ids = Undrawn(writer,
                                 "SELECT id FROM prizes WHERE drawn_at IS NULL AND week_start = ? "
                                 "ORDER BY id",
                                 JapanWeek::Start(weekTime));
        // Counted inside the callback, so a write that is run again after a conflict starts from
        // zero.
        int drawn = 0;
        for (int64_t id : ids) {
            drawn += DrawPrize(writer, id, now) ? 1 : 0;
        }
        return drawn;
    });
}

bool Lottery::DrawPrize(Connection& connection, int64_t prizeId, int64_t now) {
    std::string name;
    int64_t winners = 1;
    {
        // Claimed before anything is drawn: when several servers see the week end at once,
        // the others wait here for this commit and then find the prize drawn.
        auto prize = connection.Query(
            "UPDATE prizes SET drawn_at = ? WHERE id = ? AND drawn_at IS NULL "
            "RETURNING name, winners",
            now, prizeId);
        if (!prize.Step()) {
            return false;
        }
        name = prize.Text(0);
        winners = prize.Int(1);
    }
    std::vector<Entrant> entrants;
    uint64_t total = 0;
    {
        auto rows = connection.Query(
            "SELECT account_id, units FROM entries WHERE prize_id = ? ORDER BY account_id",
            prizeId);
        while (rows.Step()) {
            entrants.push_back({rows.Text(0), static_cast<uint64_t>(rows.Int(1))});
            total += entrants.back().units;
        }
    }
    // Worked out from now, the value just stored in drawn_at, from which PrizeService later
    // derives the same deadline.
    const std::string deadline = JapanWeek::Format(JapanWeek::End(now));
    // total reaches zero when the entrants run out: two entrants for three winners give two wins.
    for (int64_t drawn = 0; drawn < winners && total > 0; ++drawn) {
        uint64_t ticket = Secrets::Uniform(total);
        size_t pick = 0;
        // Walks the units as consecutive ranges: with units 3, 2, 5 and ticket 4, the first
        // entrant takes off 3 and the remaining 1 falls to the second. The ticket must be below
        // total, or the walk would leave the list.
        while (ticket >= entrants[pick].units) {
            ticket -= entrants[pick].units;
            ++pick;
        }
        connection
            .Query("UPDATE entries SET winner = 1 WHERE prize_id = ? AND account_id = ?", prizeId,
                   entrants[pick].accountId)
            .Run();
        NewsService::Add(connection, entrants[pick].accountId, "当選のお知らせ",
                         "おめでとうございます！「" + name +
                             "」に当選しました。\n抽選結果画面から受け取り申請をしてください。\n"
                             "申請期限: " +
                             deadline,
                         now);
        // Both must change together: total is the range of the next ticket, and zero units make
        // the walk pass over this winner.
        total -= entrants[pick].units;
        entrants[pick].units = 0;  // one win per player and prize
    }
    return true;
}

}  // namespace shrine_server
