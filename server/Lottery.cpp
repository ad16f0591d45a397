/*
 * Draws prize winners and checks past draws. DrawDue and DrawWeek collect prize ids and give each
 * to DrawPrize, which claims the prize, lets Pick choose, records the seed, entrants and winners,
 * marks the winning entries and adds news for each winner. VerifyWeek reads such a record back and
 * runs Pick again, so Pick must depend on nothing but its arguments, and the recorded text must
 * parse back to the same entrants.
 */
#include "server/Lottery.h"

#include <algorithm>
#include <string>
#include <vector>

#include "server/JapanWeek.h"
#include "server/Ledger.h"
#include "server/NewsService.h"
#include "server/Secrets.h"

namespace shrine_server {

namespace {

// Reads all ids before returning, so that no query on prizes is still being stepped while
// DrawPrize updates that table. The SQL must take the week as its one parameter and select the id
// first.
std::vector<int64_t> Undrawn(Connection& connection, const char* sql, int64_t week) {
    std::vector<int64_t> ids;
    auto stmt = connection.Query(sql, week);
    while (stmt.Step()) {
        ids.push_back(stmt.Int(0));
    }
    return ids;
}

// The order matters: Pick walks the entrants in sequence, so the same seed over another order
// could pick other winners, and VerifyWeek compares the lists item by item.
std::vector<Lottery::Entrant> EntriesOf(Connection& connection, int64_t prizeId) {
    std::vector<Lottery::Entrant> entrants;
    auto rows = connection.Query(
        "SELECT account_id, units FROM entries WHERE prize_id = ? ORDER BY account_id", prizeId);
    while (rows.Step()) {
        entrants.push_back({rows.Text(0), rows.Int(1)});
    }
    return entrants;
}

// As recorded: "account:units" and account ids, comma-separated (ids are hex).
std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : ",") + item;
    }
    return text;
}

// Empty text gives no items, so a draw without winners reads back as an empty list. For "ab,cd"
// the first comma is at 2, the next item begins at 3 and runs to the end.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> items;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t comma = text.find(',', begin);
        if (comma == std::string::npos) {
            comma = text.size();
        }
        items.push_back(text.substr(begin, comma - begin));
        begin = comma + 1;
    }
    return items;
}

std::string RecordedEntrants(const std::vector<Lottery::Entrant>& entrants) {
    std::vector<std::string> items;
    for (const auto& entrant : entrants) {
        items.push_back(entrant.accountId + ":" + std::to_string(entrant.units));
    }
    return Joined(items);
}

std::vector<Lottery::Entrant> ParsedEntrants(const std::string& text) {
    std::vector<Lottery::Entrant> entrants;
    for (const std::string& item : Split(text)) {
        const size_t colon = item.rfind(':');
        entrants.push_back({item.substr(0, colon), std::stoll(item.substr(colon + 1))});
    }
    return entrants;
}

std::vector<std::string> StoredWinners(Connection& connection, int64_t prizeId) {
    std::vector<std::string> winners;
    auto rows = connection.Query(
        "SELECT account_id FROM entries WHERE prize_id = ? AND winner = 1 ORDER BY account_id",
        prizeId);
    while (rows.Step()) {
        winners.push_back(rows.Text(0));
    }
    return winners;
}

}  // namespace

std::optional<int64_t> Lottery::FirstUndrawnWeek(Connection& connection) {
    auto row = connection.Query("SELECT MIN(week_start) FROM prizes WHERE drawn_at IS NULL");
    // MIN over no rows still yields a row, holding null, so the null check is what detects that
    // nothing is left to draw.
    if (!row.Step() || row.IsNull(0)) {
        return std::nullopt;
    }
    return row.Int(0);
}

bool Lottery::IsDue(std::optional<int64_t> firstUndrawnWeek, int64_t now) {
    // Strictly earlier: a prize of the running week becomes due only when the next Sunday 00:00
    // has come.
    return firstUndrawnWeek && *firstUndrawnWeek < JapanWeek::Start(now);
}

void Lottery::DrawDue(Connection& writer, int64_t now) {
    // Comparing with < also catches up on earlier weeks that were missed. The draws run in the
    // caller's transaction, while DrawWeek starts its own write.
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
        int drawn = 0;
        for (int64_t id : ids) {
            // A prize that another server drew in the meantime is not counted.
            drawn += DrawPrize(writer, id, now) ? 1 : 0;
        }
        return drawn;
    });
}

// Lays the entrants' units end to end and finds whose stretch a random number below the total
// falls in. With units 3, 1, 2 a ticket of 3 passes the first entrant, becomes 0 and picks the
// second. The units are then 3, 0, 2 and the total 5; another 3 becomes 0, passes the emptied
// second entrant because 0 >= 0, and picks the third.
std::vector<std::string> Lottery::Pick(const std::string& seed,
                                       const std::vector<Entrant>& entrants, int64_t winners) {
    std::vector<uint64_t> units;
    uint64_t total = 0;
    for (const auto& entrant : entrants) {
        units.push_back(static_cast<uint64_t>(entrant.units));
        total += units.back();
    }
    SeededRandom random(seed);
    std::vector<std::string> picked;
    // The total reaches 0 once everyone with units has won, so fewer entrants than prizes, or none
    // at all, end the draw early.
    for (int64_t drawn = 0; drawn < winners && total > 0; ++drawn) {
        uint64_t ticket = random.Uniform(total);
        size_t pick = 0;
        while (ticket >= units[pick]) {
            ticket -= units[pick];
            ++pick;
        }
        picked.push_back(entrants[pick].accountId);
        // The total must shrink by the winner's units before they are zeroed, or a later ticket
        // could run past the last entrant.
        total -= units[pick];
        units[pick] = 0;  // one win per player and prize
    }
    return picked;
}

bool Lottery::DrawPrize(Connection& connection, int64_t prizeId, int64_t now) {
    // Alone on the prize's turn: applications under way commit first, later ones find it
    // drawn, so the entries read below are all the entries there will be.
    connection.TakeTurn("prize:" + std::to_string(prizeId));
    // Kept outside the block, whose end destroys the claiming statement before the next queries
    // run.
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
    const std::vector<Entrant> entrants = EntriesOf(connection, prizeId);
    const std::string seed = Secrets::NewToken();
    const std::vector<std::string> picked = Pick(seed, entrants, winners);
    // The winners are recorded in the order drawn, which VerifyWeek compares before it sorts
    // anything.
    connection
        .Query(
            "INSERT INTO lottery_draws (prize_id, seed, entrants, winners, instance, drawn_at) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            prizeId, seed, RecordedEntrants(entrants), Joined(picked), Ledger::Instance(), now)
        .Run();
    // Counts from the week the draw runs in, not the prize's own: a draw on Sunday just after the
    // week's end names the coming Saturday, 23:59.
    const std::string deadline = JapanWeek::Format(JapanWeek::End(now));
    for (const std::string& winner : picked) {
        connection
            .Query("UPDATE entries SET winner = 1 WHERE prize_id = ? AND account_id = ?", prizeId,
                   winner)
            .Run();
        NewsService::Add(connection, winner, "当選のお知らせ",
                         "おめでとうございます！「" + name +
                             "」に当選しました。\n抽選結果画面から受け取り申請をしてください。\n"
                             "申請期限: " +
                             deadline,
                         now);
    }
    return true;
}

// Makes three comparisons per prize: the repeated draw with the recorded winners, the same winners
// with the entries marked as winning, and today's entries with the recorded ones.
bool Lottery::VerifyWeek(Connection& connection, int64_t weekTime, std::ostream& out) {
    struct Drawn {
        int64_t id;
        std::string name;
        int64_t winners;
        bool recorded;
        std::string seed, entrants, picked;
    };
    std::vector<Drawn> prizes;
    {
        // The left join keeps prizes that have no draw record; the fourth column tells them apart,
        // and their null columns are not read.
        auto rows = connection.Query(
            "SELECT p.id, p.name, p.winners, d.prize_id IS NOT NULL, d.seed, d.entrants, "
            "d.winners FROM prizes p LEFT JOIN lottery_draws d ON d.prize_id = p.id "
            "WHERE p.week_start = ? AND p.drawn_at IS NOT NULL ORDER BY p.id",
            JapanWeek::Start(weekTime));
        while (rows.Step()) {
            const bool recorded = rows.Int(3) != 0;
            prizes.push_back({rows.Int(0), rows.Text(1), rows.Int(2), recorded,
                              recorded ? rows.Text(4) : "", recorded ? rows.Text(5) : "",
                              recorded ? rows.Text(6) : ""});
        }
    }
    bool allMatch = true;
    for (const Drawn& prize : prizes) {
        out << "prize " << prize.id << " " << prize.name << ": ";
        if (!prize.recorded) {
            out << "drawn before draws were recorded\n";
            // Nothing can be compared here, so such a prize leaves the result true, as does a week
            // without drawn prizes.
            continue;
        }
        const std::vector<Entrant> entrants = ParsedEntrants(prize.entrants);
        std::vector<std::string> again = Pick(prize.seed, entrants, prize.winners);
        // The entries as they stand at this moment, not a time.
        const std::vector<Entrant> now = EntriesOf(connection, prize.id);
        std::vector<std::string> stored = StoredWinners(connection, prize.id);
        std::sort(stored.begin(), stored.end());
        std::vector<std::string> problems;
        if (again != Split(prize.picked)) {
            problems.push_back("drawn again, the seed picks " + Joined(again) +
                               " where the draw recorded " + prize.picked);
        }
        // Sorted only after the comparison in draw order above; the entries' marks carry no order,
        // so both sides are sorted the same way here.
        std::sort(again.begin(), again.end());
        if (again != stored) {
            problems.push_back("the entries mark " + Joined(stored) + " as winners");
        }
        if (now != entrants) {
            problems.push_back("the entries are now " + RecordedEntrants(now) + ", the draw had " +
                               prize.entrants);
        }
        if (problems.empty()) {
            out << "match (" << entrants.size() << " entrants, winners " << prize.picked << ")\n";
        } else {
            allMatch = false;
            out << "DIFFERENT\n";
            for (const std::string& problem : problems) {
                out << "  " << problem << "\n";
            }
        }
    }
    if (prizes.empty()) {
        out << "no drawn prizes in the week from " << JapanWeek::Format(JapanWeek::Start(weekTime))
            << "\n";
    }
    return allMatch;
}

}  // namespace shrine_server
