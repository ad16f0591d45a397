#pragma once
// Every change of an account's points, tickets and coins, as a row written in the same
// transaction as the change: which request made it (its idempotency key, if it sent one),
// on which server process and when. The counters on the account are what requests read;
// the ledger is how an operator proves they are right.

#include <cstdint>
#include <string>
#include <string_view>

#include "server/ApiRequest.h"

namespace shrine_server {

class Ledger {
  public:
    struct Change {
        int64_t points = 0;
        int64_t tickets = 0;
        int64_t coins = 0;
        bool operator==(const Change&) const = default;
    };

    // This process as its rows name it: host name and process id.
    static const std::string& Instance();

    static void Append(Connection& db, const std::string& accountId, const Change& change,
                       std::string_view reason, const std::string* requestKey, int64_t now);
    // A change made by a request of its signed-in account.
    static void Append(const ApiRequest& request, const Change& change, std::string_view reason);
    // The balances the account's rows add up to.
    static Change Sum(Connection& db, const std::string& accountId);
};

}  // namespace shrine_server
