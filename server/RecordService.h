#pragma once
// Jump-game best distances and their ranking.

#include "server/ApiRequest.h"

namespace shrine_server {

class RecordService {
  public:
    static constexpr int64_t kMaxRecord = 1000000;
    static constexpr int kTopCount = 10;

    Json Record(ApiRequest& request);
    Json Ranking(ApiRequest& request);
};

}  // namespace shrine_server
