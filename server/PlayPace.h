#pragma once
// Coins and records are the client's word; what it claims must at least fit the time it
// has had to play. Each claim is held against the play time since the account's last
// accepted claim of its kind (or its first login), at the pace the jump game allows.

#include <cstdint>
#include <optional>

#include "server/ApiRequest.h"

namespace shrine_server {

class PlayPace {
  public:
    // Inside the write transaction, before the claim is applied: refuses (code 1) what
    // play since the mark could not have earned, else moves the mark to now. mark: what
    // the account's coins_earned_from holds, read by the caller in the claim's transaction.
    static void ClaimCoins(ApiRequest& request, int64_t coins, std::optional<int64_t> mark);
    // Only a record above the player's best is a claim. Returns that best.
    static std::optional<int64_t> ClaimRecord(ApiRequest& request, int64_t record);

    // Whether amount fits elapsed seconds at perHour; the clock's whole seconds get one
    // second of slack.
    static bool Earnable(int64_t amount, int64_t perHour, int64_t elapsed);
};

}  // namespace shrine_server
