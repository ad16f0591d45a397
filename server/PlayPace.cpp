#include "server/PlayPace.h"

#include <optional>
#include <string>

#include "server/ApiFailure.h"

namespace shrine_server {

namespace {

// column: where the account's mark for this kind of claim is kept; mark: what it holds.
void Claim(ApiRequest& request, const std::string& column, std::optional<int64_t> mark,
           int64_t amount, int64_t perHour, const char* refusal) {
    if (perHour <= 0 || amount <= 0) {
        return;
    }
    // An account that has not logged in since marks were kept starts its mark now.
    if (mark && !PlayPace::Earnable(amount, perHour, request.now - *mark)) {
        throw ApiFailure(kResultDisplay, refusal);
    }
    request.connection
        .Query("UPDATE accounts SET " + column + " = ? WHERE id = ?", request.now,
               request.accountId)
        .Run();
}

}  // namespace

bool PlayPace::Earnable(int64_t amount, int64_t perHour, int64_t elapsed) {
    // amount is at most a 32-bit count: amount * 3600 cannot overflow.
    const int64_t needed = (amount * 3600 + perHour - 1) / perHour;
    return elapsed + 1 >= needed;
}

void PlayPace::ClaimCoins(ApiRequest& request, int64_t coins, std::optional<int64_t> mark) {
    Claim(request, "coins_earned_from", mark, coins, request.state.settings.limits.coinsPerHour,
          "more coins than play since the last claim can collect");
}

std::optional<int64_t> PlayPace::ClaimRecord(ApiRequest& request, int64_t record) {
    auto& db = request.connection;
    // Parallel claims of one player are held against the same mark one after the other.
    db.TakeTurn("record:" + request.accountId);
    auto account =
        db.Query("SELECT best, record_earned_from FROM accounts WHERE id = ?", request.accountId);
    if (!account.Step()) {
        return std::nullopt;
    }
    const std::optional<int64_t> best =
        account.IsNull(0) ? std::nullopt : std::optional<int64_t>(account.Int(0));
    if (!best || *best < record) {
        Claim(request, "record_earned_from",
              account.IsNull(1) ? std::nullopt : std::optional<int64_t>(account.Int(1)), record,
              request.state.settings.limits.recordPerHour,
              "a record longer than play since the last claim can reach");
    }
    return best;
}

}  // namespace shrine_server
