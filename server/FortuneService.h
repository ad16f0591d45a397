#pragma once
// Coins, tickets and the server-checked draw.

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
    // Adds coins to the account's exchanges of today, or refuses once that passes the
    // daily limit.
    static void CountTowardsToday(ApiRequest& request, int64_t coins);

    const FortuneTable& fortunes_;
};

}  // namespace shrine_server
