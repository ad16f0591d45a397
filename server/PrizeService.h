#pragma once
// This week's prizes, applications paid in omikuji points, lottery results and the
// claim of a won prize.

#include "server/ApiRequest.h"

namespace shrine_server {

enum ReceiveError : int {
    kReceiveOk = 0,
    kReceiveNotWinner = 1,
    kReceivePeriodOver = 2,
    kReceiveAlreadyClaimed = 3,
    kReceiveInvalidMail = 4,
};

class PrizeService {
  public:
    static constexpr int64_t kMaxUnits = 100;
    // The admin command's bound on a price in omikuji points.
    static constexpr int64_t kMaxPrice = 1'000'000;

    Json List(ApiRequest& request);
    Json Apply(ApiRequest& request);
    Json Check(ApiRequest& request);
    Json Receive(ApiRequest& request);
};

}  // namespace shrine_server
