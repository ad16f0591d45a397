#pragma once
// What nearly every request reads and seldom changes, kept in memory: the settings, the
// injected faults, the earliest undrawn prize week and the top of the ranking. Reloaded
// when the database's change counter has moved (triggers move it with every such change,
// see Schema), so what the admin command changes from another process applies to the
// next request.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/Database.h"
#include "server/FaultInjector.h"
#include "server/Json.h"
#include "server/Settings.h"

namespace shrine_server {

struct CachedState {
    int64_t generation = 0;
    Settings settings;
    std::vector<std::pair<std::string, Fault>> faults;
    std::optional<int64_t> firstUndrawnWeek;
    Json topRanking;
    // Every record, best first: a player's rank is one more than the records above theirs.
    std::vector<int64_t> records;

    std::optional<Fault> FaultFor(std::string_view endpoint) const;
};

class StateCache {
  public:
    // The state as the connection's open read transaction sees it.
    std::shared_ptr<const CachedState> Current(Connection& connection);

  private:
    std::mutex mutex_;
    std::shared_ptr<const CachedState> state_;
};

}  // namespace shrine_server
