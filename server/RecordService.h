#pragma once
// Jump-game best distances and their ranking.

#include <cstdint>
#include <vector>

#include "server/ApiRequest.h"

namespace shrine_server {

class RecordService {
  public:
    static constexpr int64_t kMaxRecord = 1000000;
    static constexpr int kTopCount = 10;

    Json Record(ApiRequest& request);
    Json Ranking(ApiRequest& request);
    // The first kTopCount records, ties sharing a rank.
    static Json TopRanking(Connection& connection);
    // Every best record, highest first.
    static std::vector<int64_t> Records(Connection& connection);
};

}  // namespace shrine_server
