#include "server/FortuneService.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "server/ApiFailure.h"
#include "server/ExchangeKeys.h"
#include "server/JapanWeek.h"
#include "server/PlayPace.h"

namespace shrine_server {

void FortuneService::CountTowardsToday(ApiRequest& request, int64_t coins) {
    const int64_t today = JapanWeek::DayStart(request.now);
    const bool within =
        request.connection
            .Query(
                "UPDATE accounts SET exchange_coins = CASE WHEN exchange_day = ?1 "
                "THEN exchange_coins + ?2 ELSE ?2 END, exchange_day = ?1 "
                "WHERE id = ?3 AND CASE WHEN exchange_day = ?1 THEN exchange_coins + ?2 "
                "ELSE ?2 END <= ?4 RETURNING 1",
                today, coins, request.accountId,
                request.state.settings.limits.exchangeDailyCoins)
            .Step();
    if (!within) {
        throw ApiFailure(kResultDisplay, "over the daily exchange limit");
    }
}

Json FortuneService::Exchange(ApiRequest& request) {
    // Without a key every request counts (older games send none).
    const std::string* key = request.form.Find("idempotencyKey");
    if (key && !ExchangeKeys::IsWellFormed(*key)) {
        throw ApiFailure(kResultDisplay, "malformed exchange key");
    }
    const int64_t sent = request.form.Number(
        "coin", 0, key ? std::numeric_limits<int32_t>::max() : kMaxCoinsPerExchange);
    auto& db = request.connection;
    // A retry that reaches another server while the first try is under way finds its key.
    db.TakeTurn("exchange:" + request.accountId);
    const std::optional<ExchangeKeys::Applied> before =
        key ? ExchangeKeys::Find(db, request.accountId, *key, request.now) : std::nullopt;
    Json args;
    if (before && sent <= before->coins) {
        args["coin"] = before->replyCoin;
        args["ticket"] = before->replyTicket;
        request.AddStatus(args);
        return args;
    }
    const int64_t added = sent - (before ? before->coins : 0);
    if (added > kMaxCoinsPerExchange) {
        throw ApiFailure(kResultDisplay, "too many coins for one exchange");
    }
    CountTowardsToday(request, added);
    PlayPace::ClaimCoins(request, added);
    ExchangeKeys::Applied applied{sent, 0, 0};
    {
        // SET reads the old values throughout, so both columns see the same sum.
        auto account = db.Query(
            "UPDATE accounts SET tickets = tickets + (coins + ?1) / ?2, "
            "coins = (coins + ?1) % ?2 WHERE id = ?3 RETURNING coins, tickets",
            added, kCoinsPerTicket, request.accountId);
        account.Step();
        applied.replyCoin = account.Int(0);
        applied.replyTicket = account.Int(1);
    }
    if (key) {
        ExchangeKeys::Remember(db, request.accountId, *key, applied, request.now);
    }
    args["coin"] = applied.replyCoin;
    args["ticket"] = applied.replyTicket;
    request.AddStatus(args);
    return args;
}

Json FortuneService::Draw(ApiRequest& request) {
    const Fortune& fortune = fortunes_.Draw();
    auto& db = request.connection;
    int64_t tickets = 0;
    {
        auto account = db.Query(
            "UPDATE accounts SET tickets = tickets - 1, points = points + ? "
            "WHERE id = ? AND tickets > 0 RETURNING tickets",
            fortune.points, request.accountId);
        if (!account.Step()) {
            throw ApiFailure(kResultDisplay, "no ticket left");
        }
        tickets = account.Int(0);
    }
    db.Query("INSERT INTO draws (account_id, fortune_id, points, drawn_at) VALUES (?, ?, ?, ?)",
             request.accountId, fortune.id, fortune.points, request.now)
        .Run();
    Json args;
    args["id"] = fortune.id;
    args["grade"] = fortune.grade;
    args["description"] = fortune.description;
    args["point"] = fortune.points;
    request.AddStatus(args);
    args["ticket"] = tickets;
    return args;
}

Json FortuneService::IsDraw(ApiRequest& request) {
    auto& db = request.connection;
    int64_t tickets = 0;
    {
        auto account = db.Query("SELECT tickets FROM accounts WHERE id = ?", request.accountId);
        account.Step();
        tickets = account.Int(0);
    }
    auto today = db.Query("SELECT COUNT(*) FROM draws WHERE account_id = ? AND drawn_at >= ?",
                          request.accountId, JapanWeek::DayStart(request.now));
    today.Step();
    Json args;
    args["isDraw"] = tickets > 0;
    args["remaining"] = tickets;
    args["drawNum"] = today.Int(0);
    args["currentUt"] = request.now;
    request.AddStatus(args);
    return args;
}

}  // namespace shrine_server
