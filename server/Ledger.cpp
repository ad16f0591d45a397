/*
 * Writes ledger rows and adds them up per account; the Append that takes a request passes its
 * account, key and time to the other, which does the insert.
 */
#include "server/Ledger.h"

#include <unistd.h>

#include "server/IdempotencyStore.h"

namespace shrine_server {

const std::string& Ledger::Instance() {
    static const std::string instance = [] {
        char host[256] = {};
        // The last byte stays out of reach, so even a cut-off name ends in a zero.
        if (gethostname(host, sizeof host - 1) != 0) {
            host[0] = '\0';
        }
        return std::string(host) + ":" + std::to_string(getpid());
    }();
    return instance;
}

void Ledger::Append(Connection& db, const std::string& accountId, const Change& change,
                    std::string_view reason, const std::string* requestKey, int64_t now) {
    auto stmt = db.Query(
        "INSERT INTO ledger (account_id, points, tickets, coins, reason, request_key, instance, "
        "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        accountId, change.points, change.tickets, change.coins, reason, nullptr, Instance(), now);
    // Parameter 6, request_key, was bound as null above and stays so without a key.
    if (requestKey) {
        stmt.Bind(6, *requestKey);
    }
    stmt.Run();
}

void Ledger::Append(const ApiRequest& request, const Change& change, std::string_view reason) {
    Append(request.connection, request.accountId, change, reason,
           request.form.Find(IdempotencyStore::kField), request.now);
}

Ledger::Change Ledger::Sum(Connection& db, const std::string& accountId) {
    // A sum without GROUP BY yields one row even for an account without entries, and COALESCE
    // turns its nulls into 0.
    auto row = db.Query(
        "SELECT COALESCE(SUM(points), 0), COALESCE(SUM(tickets), 0), COALESCE(SUM(coins), 0) "
        "FROM ledger WHERE account_id = ?",
        accountId);
    row.Step();
    return Change{row.Int(0), row.Int(1), row.Int(2)};
}

}  // namespace shrine_server
