#pragma once
// Coins, tickets and the server-checked draw.

#include <optional>

#include "server/ApiRequest.h"
#include "server/FortuneTable.h"

namespace shrine_server {

class FortuneService {
  public:
    static constexpr int64_t kMaxCoinsPerExchange = 1000;
    static constexpr int64_t kCoinsPerTicket = 10;

    explicit FortuneService(const FortuneTable& fortunes) : fortunes_(fortunes) {}

    Json Exchange(ApiRequest& request);
    Json Draw(ApiRequest& request);
    Json IsDraw(ApiRequest& request);

  private:
    // What the account held before an exchange.
    struct Held {
        int64_t coins = 0;
        int64_t tickets = 0;
        std::optional<int64_t> coinsMark;
    };
    // Adds coins to the account's exchanges of today, or refuses once that passes the
    // daily limit. Returns what the account holds, its row now held until the commit.
    static Held CountTowardsToday(ApiRequest& request, int64_t coins);

    const FortuneTable& fortunes_;
};

}  // namespace shrine_server
