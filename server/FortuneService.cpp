/*
 * Turns coins into tickets and tickets into drawn fortunes for one account, and reports what is
 * left. Exchange first settles how many coins are new under the request's key, then counts them
 * against the day's limit, then converts them and keeps the reply for repeats. Draw spends one
 * ticket for a fortune's points, and IsDraw only reads. Balances live in the accounts row, and
 * each conditional UPDATE checks and changes that row in one statement.
 */
#include "server/FortuneService.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "server/ApiFailure.h"
#include "server/IdempotencyStore.h"
#include "server/JapanWeek.h"
#include "server/Ledger.h"
#include "server/PlayPace.h"

namespace shrine_server {

namespace {

constexpr std::string_view kExchangeEndpoint = "fortune/exchange";

}  // namespace

FortuneService::Held FortuneService::CountTowardsToday(ApiRequest& request, int64_t coins) {
    const int64_t today = JapanWeek::DayStart(request.now);
    // The first exchange of a new day restarts the count at the coins sent; later ones add to it.
    // The WHERE repeats that sum, so an exchange over the limit changes nothing and returns no
    // row. The coins and tickets returned are still those from before the exchange, since this
    // update leaves both alone.
    auto account = request.connection.Query(
        "UPDATE accounts SET exchange_coins = CASE WHEN exchange_day = ?1 "
        "THEN exchange_coins + ?2 ELSE ?2 END, exchange_day = ?1 "
        "WHERE id = ?3 AND CASE WHEN exchange_day = ?1 THEN exchange_coins + ?2 "
        "ELSE ?2 END <= ?4 RETURNING coins, tickets, coins_earned_from",
        today, coins, request.accountId, request.state.settings.limits.exchangeDailyCoins);
    if (!account.Step()) {
        throw ApiFailure(kResultDisplay, "over the daily exchange limit");
    }
    return {account.Int(0), account.Int(1),
            account.IsNull(2) ? std::nullopt : std::optional<int64_t>(account.Int(2))};
}

Json FortuneService::Exchange(ApiRequest& request) {
    // Without a key every request counts (older games send none). With one, the coins sent
    // under it are a running total: the key's fingerprint is the total counted so far.
    const std::string* key = IdempotencyStore::KeyOf(request.form);
    // A running total may grow past the cap for one exchange, so with a key the cap is checked
    // further down, on the added coins alone.
    const int64_t sent = request.form.Number(
        "coin", 0, key ? std::numeric_limits<int32_t>::max() : kMaxCoinsPerExchange);
    auto& db = request.connection;
    IdempotencyStore keys(db, request.state.settings.limits, request.now);
    const std::string scope = IdempotencyStore::AccountScope(request.accountId);
    const std::optional<IdempotencyStore::Kept> before =
        key ? keys.Find(scope, kExchangeEndpoint, *key) : std::nullopt;
    const int64_t counted = before ? std::stoll(before->fingerprint) : 0;
    // A total that has not grown gets the kept reply again and changes no balance.
    if (before && sent <= counted) {
        return Json::parse(before->reply);
    }
    // With 15 coins counted under the key and 23 sent now, 8 are added.
    const int64_t added = sent - counted;
    if (added > kMaxCoinsPerExchange) {
        throw ApiFailure(kResultDisplay, "too many coins for one exchange");
    }
    // The daily count's update holds the row: no other write changes it before ours, so
    // what it held then and what it holds after follow from each other.
    const Held held = CountTowardsToday(request, added);
    PlayPace::ClaimCoins(request, added, held.coinsMark);
    // Coins left over from earlier exchanges count too: 7 held and 25 added make 32, so 3 tickets
    // and 2 coins, and the ledger shows 5 coins fewer.
    const int64_t ticketsAdded = (held.coins + added) / kCoinsPerTicket;
    const int64_t coins = (held.coins + added) % kCoinsPerTicket;
    // SET reads the old values throughout, so both columns see the same sum.
    db.Query(
          "UPDATE accounts SET tickets = tickets + (coins + ?1) / ?2, "
          "coins = (coins + ?1) % ?2 WHERE id = ?3",
          added, kCoinsPerTicket, request.accountId)
        .Run();
    Json args;
    args["coin"] = coins;
    args["ticket"] = held.tickets + ticketsAdded;
    request.AddStatus(args);
    if (added != 0) {
        Ledger::Append(request, {0, ticketsAdded, coins - held.coins}, "exchange");
    }
    if (key) {
        // Keeps the total sent, not the coins added, because the next request under this key is
        // measured against it.
        keys.Keep(scope, kExchangeEndpoint, *key, {std::to_string(sent), args.dump()});
    }
    return args;
}

Json FortuneService::Draw(ApiRequest& request) {
    const Fortune& fortune = fortunes_.Draw();
    auto& db = request.connection;
    int64_t tickets = 0;
    {
        // Checking for a ticket and taking it in one statement keeps parallel draws from spending
        // the same one. The count returned is the one after the draw.
        auto account = db.Query(
            "UPDATE accounts SET tickets = tickets - 1, points = points + ? "
            "WHERE id = ? AND tickets > 0 RETURNING tickets",
            fortune.points, request.accountId);
        if (!account.Step()) {
            throw ApiFailure(kResultDisplay, "no ticket left");
        }
        tickets = account.Int(0);
    }
    Ledger::Append(request, {fortune.points, -1, 0}, "draw");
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
    auto account = request.connection.Query(
        "SELECT tickets, (SELECT COUNT(*) FROM draws WHERE account_id = ?1 AND drawn_at >= ?2) "
        "FROM accounts WHERE id = ?1",
        request.accountId, JapanWeek::DayStart(request.now));
    account.Step();
    const int64_t tickets = account.Int(0);
    Json args;
    // Tickets alone decide this; the number of draws since the start of the day is only reported.
    args["isDraw"] = tickets > 0;
    args["remaining"] = tickets;
    args["drawNum"] = account.Int(1);
    args["currentUt"] = request.now;
    request.AddStatus(args);
    return args;
}

}  // namespace shrine_server
