/*
 * Stores the numbers of an applied exchange under its account and key, so that Find can hand back
 * the same numbers when the key turns up again. Find also deletes rows, so both calls need a
 * connection that may write.
 */
#include "server/ExchangeKeys.h"

#include <algorithm>

namespace shrine_server {

bool ExchangeKeys::IsWellFormed(std::string_view key) {
    return !key.empty() && key.size() <= kMaxKeyLength &&
           std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                      (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
           });
}

std::optional<ExchangeKeys::Applied> ExchangeKeys::Find(Connection& db,
                                                        const std::string& accountId,
                                                        const std::string& key, int64_t now) {
    // Expired rows go first, so the lookup cannot return one. A row exactly kKeptSeconds old is
    // already deleted.
    db.Query("DELETE FROM exchange_keys WHERE applied_at <= ?", now - kKeptSeconds).Run();
    auto row = db.Query(
        "SELECT coins, reply_coin, reply_ticket FROM exchange_keys "
        "WHERE account_id = ? AND key = ?",
        accountId, key);
    if (!row.Step()) {
        return std::nullopt;
    }
    return Applied{row.Int(0), row.Int(1), row.Int(2)};
}

void ExchangeKeys::Remember(Connection& db, const std::string& accountId, const std::string& key,
                            const Applied& applied, int64_t now) {
    // Numbered placeholders let the insert and the update share each bound value. A key already
    // present for the account has its numbers and time overwritten.
    db.Query(
          "INSERT INTO exchange_keys "
          "(account_id, key, coins, reply_coin, reply_ticket, applied_at) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (account_id, key) DO UPDATE SET "
          "coins = ?3, reply_coin = ?4, reply_ticket = ?5, applied_at = ?6",
          accountId, key, applied.coins, applied.replyCoin, applied.replyTicket, now)
        .Run();
}

}  // namespace shrine_server
