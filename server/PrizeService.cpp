/*
 * Takes an account's part in a prize from the open list to the claim. Apply turns points into
 * units on the account's entry for the prize, and the draw, once it has set drawn_at, moves the
 * prize from one pair of methods to the other: List and Apply see only prizes of the current week
 * with drawn_at null, Check and Receive only those with it set. The service keeps no state of its
 * own; everything passes through the request's connection. Apply reports a refusal by throwing
 * ApiFailure, while Receive returns an ordinary reply with an error code.
 */
#include "server/PrizeService.h"

#include <limits>
#include <optional>

#include "engine/mail/MailAddress.h"
#include "server/ApiFailure.h"
#include "server/JapanWeek.h"
#include "server/Ledger.h"

namespace shrine_server {

namespace {

// Upper bound for a prizeId taken from a form, the largest signed 32-bit number.
constexpr int64_t kMaxId = std::numeric_limits<int32_t>::max();

// A refused claim is still a normal reply with the status added. entryFlg is true only for
// kReceiveOk, and errorCode carries the enum's number, so renumbering ReceiveError changes what
// clients receive.
Json ReceiveReply(const ApiRequest& request, ReceiveError error) {
    Json args;
    args["entryFlg"] = error == kReceiveOk;
    args["errorCode"] = error;
    request.AddStatus(args);
    return args;
}

}  // namespace

Json PrizeService::List(ApiRequest& request) {
    // One deadline serves the whole list, since the query takes only prizes whose week_start is
    // the start of this same week.
    const int64_t deadline = JapanWeek::End(request.now);
    Json prizes = Json::array();
    int64_t points = 0;
    {
        // The account's points come on every row, and on a row of their own when no prize
        // is open.
        auto rows = request.connection.Query(
            "SELECT a.points, p.id, p.name, COALESCE(e.units, 0), p.price FROM accounts a "
            "LEFT JOIN prizes p ON p.week_start = ?2 AND p.drawn_at IS NULL "
            "LEFT JOIN entries e ON e.prize_id = p.id AND e.account_id = a.id "
            "WHERE a.id = ?1 ORDER BY p.id",
            request.accountId, JapanWeek::Start(request.now));
        while (rows.Step()) {
            // Read before the skip below: an account with 120 points and no open prize gets one
            // row with a null prize id, which must yield an empty list and still 120 points.
            points = rows.Int(0);
            if (rows.IsNull(1)) {
                continue;
            }
            Json prize;
            prize["prizeId"] = rows.Int(1);
            prize["prizeName"] = rows.Text(2);
            prize["unit"] = rows.Int(3);
            prize["prizePrice"] = rows.Int(4);
            prize["deadline"] = deadline;
            prizes.push_back(std::move(prize));
        }
    }
    Json args;
    args["prizeList"] = std::move(prizes);
    args["omikujiPoint"] = points;
    request.AddStatus(args);
    return args;
}

Json PrizeService::Apply(ApiRequest& request) {
    const int64_t prizeId = request.form.Number("prizeId", 1, kMaxId);
    const int64_t units = request.form.Number("unit", 1, kMaxUnits);
    auto& db = request.connection;
    // Applications share their prize's turn, and its draw takes the turn alone: on any
    // server, an application commits before the draw reads the entries or finds it drawn.
    db.ShareTurn("prize:" + std::to_string(prizeId));
    const int64_t week = JapanWeek::Start(request.now);
    // A price stored before prices were bounded could overflow the product.
    const int64_t highest = std::numeric_limits<int64_t>::max() / units;
    // Stays empty when the update changes no row, which is how a refusal is told from a cost of
    // zero.
    std::optional<int64_t> cost;
    int64_t points = 0;
    {
        // The price, the condition and the deduction are one statement, so parallel
        // applications can never spend the same points twice.
        auto account = db.Query(
            "UPDATE accounts SET points = points - ?1 * (SELECT price FROM prizes WHERE id = ?3 "
            "AND week_start = ?4 AND drawn_at IS NULL) WHERE id = ?2 AND (SELECT price FROM "
            "prizes WHERE id = ?3 AND week_start = ?4 AND drawn_at IS NULL) <= ?5 AND points >= "
            "?1 * (SELECT price FROM prizes WHERE id = ?3 AND week_start = ?4 AND drawn_at IS "
            "NULL) RETURNING points, (SELECT price FROM prizes WHERE id = ?3)",
            units, request.accountId, prizeId, week, highest);
        // RETURNING gives the balance after the deduction: with 500 points, a price of 30 and 4
        // units, the row holds 380 and 30, and cost becomes 120. For a prize that is drawn or of
        // another week the price subselect is null, so the condition is not true and no row comes
        // back.
        if (account.Step()) {
            points = account.Int(0);
            cost = account.Int(1) * units;
        }
    }
    // Each path in this block throws, so the ledger and the entry are written only after a
    // deduction. The points are the reason left once the prize proves open and its price within
    // range.
    if (!cost) {
        // Refused: which check refused it.
        auto prize = db.Query(
            "SELECT price FROM prizes WHERE id = ? AND week_start = ? AND drawn_at IS NULL",
            prizeId, week);
        if (!prize.Step()) {
            throw ApiFailure(kResultDisplay, "the prize is not open");
        }
        if (prize.Int(0) > highest) {
            throw ApiFailure(kResultDisplay, "the price of these units is out of range");
        }
        throw ApiFailure(kResultDisplay, "not enough omikuji points");
    }
    // The cost goes in negated, -120 in the example above, to match what left the balance.
    Ledger::Append(request, {-*cost, 0, 0}, "apply");
    // There is one row per prize and account, which ON CONFLICT needs a unique key for. Applying
    // again adds up: 3 units and then 2 leave 5.
    db.Query(
          "INSERT INTO entries (prize_id, account_id, units) VALUES (?, ?, ?) "
          "ON CONFLICT (prize_id, account_id) DO UPDATE SET units = entries.units + excluded.units",
          prizeId, request.accountId, units)
        .Run();
    Json args;
    args["omikujiPoint"] = points;
    request.AddStatus(args);
    return args;
}

Json PrizeService::Check(ApiRequest& request) {
    Json results = Json::array();
    {
        auto rows = request.connection.Query(
            "SELECT p.id, p.name, e.winner, e.claimed_at IS NOT NULL, p.drawn_at FROM entries e "
            "JOIN prizes p ON p.id = e.prize_id "
            "WHERE e.account_id = ? AND p.drawn_at IS NOT NULL ORDER BY p.drawn_at DESC, p.id",
            request.accountId);
        while (rows.Step()) {
            const bool winner = rows.Int(2) != 0;
            const bool claimed = rows.Int(3) != 0;
            Json result;
            result["prizeId"] = rows.Int(0);
            result["prizeName"] = rows.Text(1);
            result["winnerFlg"] = winner;
            // Here entryFlg means the prize was already claimed, whereas in Receive's reply it
            // means that this claim succeeded. The time limit in the flag below is the one Receive
            // applies: the end of the week of the draw, that moment included.
            result["entryFlg"] = claimed;
            // Whether a claim can still be made.
            result["preferFlg"] = winner && !claimed && request.now <= JapanWeek::End(rows.Int(4));
            results.push_back(std::move(result));
        }
    }
    Json args;
    args["lotteryResultList"] = std::move(results);
    request.AddStatus(args);
    return args;
}

// The first check that fails decides the reply, so their order matters: a claimed prize whose
// period has ended answers kReceivePeriodOver, not kReceiveAlreadyClaimed, and a bad mail address
// is reported only to a winner who could still claim.
Json PrizeService::Receive(ApiRequest& request) {
    const int64_t prizeId = request.form.Number("prizeId", 1, kMaxId);
    const std::string& mail = request.form.Text("mail");
    auto& db = request.connection;
    {
        auto entry = db.Query(
            "SELECT e.winner, e.claimed_at IS NOT NULL, p.drawn_at FROM entries e "
            "JOIN prizes p ON p.id = e.prize_id "
            "WHERE e.prize_id = ? AND e.account_id = ? AND p.drawn_at IS NOT NULL",
            prizeId, request.accountId);
        // No row means no entry for this account or a prize not yet drawn; both get the same
        // answer as a lost draw.
        if (!entry.Step() || entry.Int(0) == 0) {
            return ReceiveReply(request, kReceiveNotWinner);
        }
        if (request.now > JapanWeek::End(entry.Int(2))) {
            return ReceiveReply(request, kReceivePeriodOver);
        }
        if (entry.Int(1) != 0) {
            return ReceiveReply(request, kReceiveAlreadyClaimed);
        }
    }
    if (!engine::MailAddress::IsValid(mail)) {
        return ReceiveReply(request, kReceiveInvalidMail);
    }
    // Parallel claims all read the entry unclaimed; the first to change it wins.
    const bool claimed = db.Query(
                               "UPDATE entries SET mail = ?, claimed_at = ? "
                               "WHERE prize_id = ? AND account_id = ? AND claimed_at IS NULL "
                               "RETURNING 1",
                               mail, request.now, prizeId, request.accountId)
                             .Step();
    // The update returns a row only if claimed_at was still null. Without one, another claim got
    // in after the read above, so the reply is the same as for an earlier claim.
    return ReceiveReply(request, claimed ? kReceiveOk : kReceiveAlreadyClaimed);
}

}  // namespace shrine_server
