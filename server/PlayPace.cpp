#include "server/PlayPace.h"

#include <string>

#include "server/ApiFailure.h"

namespace shrine_server {

namespace {

// column: where the account's mark for this kind of claim is kept.
void Claim(ApiRequest& request, const std::string& column, int64_t amount, int64_t perHour,
           const char* refusal) {
    if (perHour <= 0 || amount <= 0) {
        return;
    }
    auto& db = request.connection;
    {
        auto mark = db.Query("SELECT " + column + " FROM accounts WHERE id = ?", request.accountId);
        // An account that has not logged in since marks were kept starts its mark now.
        if (mark.Step() && !mark.IsNull(0) &&
            !PlayPace::Earnable(amount, perHour, request.now - mark.Int(0))) {
            throw ApiFailure(kResultDisplay, refusal);
        }
    }
    db.Query("UPDATE accounts SET " + column + " = ? WHERE id = ?", request.now, request.accountId)
        .Run();
}

}  // namespace

bool PlayPace::Earnable(int64_t amount, int64_t perHour, int64_t elapsed) {
    // amount is at most a 32-bit count: amount * 3600 cannot overflow.
    const int64_t needed = (amount * 3600 + perHour - 1) / perHour;
    return elapsed + 1 >= needed;
}

void PlayPace::ClaimCoins(ApiRequest& request, int64_t coins) {
    Claim(request, "coins_earned_from", coins, request.state.settings.limits.coinsPerHour,
          "more coins than play since the last claim can collect");
}

void PlayPace::ClaimRecord(ApiRequest& request, int64_t record) {
    auto& db = request.connection;
    // Parallel claims of one player are held against the same mark one after the other.
    db.TakeTurn("record:" + request.accountId);
    {
        auto best = db.Query("SELECT best FROM accounts WHERE id = ?", request.accountId);
        if (best.Step() && !best.IsNull(0) && best.Int(0) >= record) {
            return;
        }
    }
    Claim(request, "record_earned_from", record, request.state.settings.limits.recordPerHour,
          "a record longer than play since the last claim can reach");
}

}  // namespace shrine_server
