#pragma once
// The exchange keys a player's game sent in the last day, with what each exchange was
// answered. The coins sent under one key are a running total: the game keeps adding the
// coins of later runs to an exchange whose reply it never heard, so a repeat is answered
// as before and a larger total counts only the coins added since.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/Database.h"

namespace shrine_server {

class ExchangeKeys {
  public:
    static constexpr int64_t kKeptSeconds = 86400;
    static constexpr size_t kMaxKeyLength = 64;

    struct Applied {
        int64_t coins = 0;  // counted under the key so far
        int64_t replyCoin = 0;
        int64_t replyTicket = 0;
    };

    // 1 to 64 characters of letters, digits, '-' and '_'.
    static bool IsWellFormed(std::string_view key);
    // Forgets every key older than a day first.
    static std::optional<Applied> Find(Connection& db, const std::string& accountId,
                                       const std::string& key, int64_t now);
    static void Remember(Connection& db, const std::string& accountId, const std::string& key,
                         const Applied& applied, int64_t now);
};

}  // namespace shrine_server
