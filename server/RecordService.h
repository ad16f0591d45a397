#pragma once
// Jump-game best distances and their ranking.

#include <cstdint>
#include <vector>

#include "server/ApiRequest.h"
#include "server/StateCache.h"

namespace shrine_server {

// The ranking as kept in memory.
struct CachedRanking {
    int64_t generation = 0;
    // The first kTopCount records, ties sharing a rank, serialised.
    std::string top;
    // Every distinct record, best first, and how many players hold it or a better one: a
    // player's rank is one more than the players above theirs.
    std::vector<int64_t> records;
    std::vector<int64_t> playersAtOrAbove;

    // The rank of a record: one more than the players with a better one.
    int64_t RankOf(int64_t record) const;

    static CachedRanking Load(Connection& connection, bool committed);
};

class RecordService {
  public:
    static constexpr int64_t kMaxRecord = 1000000;
    static constexpr int kTopCount = 10;

    Json Record(ApiRequest& request);
    // Serialised args: the top of the ranking comes as cached text.
    std::string Ranking(ApiRequest& request);

    uint64_t RankingLoads() const { return ranking_.Loads(); }

  private:
    StateCache<CachedRanking> ranking_;
};

}  // namespace shrine_server
