#include "server/StateCache.h"

#include "server/Lottery.h"
#include "server/RecordService.h"

namespace shrine_server {

std::optional<Fault> CachedState::FaultFor(std::string_view endpoint) const {
    for (const auto& [name, fault] : faults) {
        if (name == endpoint) {
            return fault;
        }
    }
    return std::nullopt;
}

std::shared_ptr<const CachedState> StateCache::Current(Connection& connection) {
    int64_t generation = 0;
    {
        auto row = connection.Query("SELECT generation FROM changes WHERE id = 1");
        if (!row.Step()) {
            throw DatabaseError("the change counter row is missing");
        }
        generation = row.Int(0);
    }
    {
        std::lock_guard lock(mutex_);
        if (state_ && state_->generation == generation) {
            return state_;
        }
    }
    auto fresh = std::make_shared<CachedState>();
    fresh->generation = generation;
    fresh->settings = Settings::Load(connection);
    fresh->faults = FaultInjector::LoadAll(connection);
    fresh->firstUndrawnWeek = Lottery::FirstUndrawnWeek(connection);
    fresh->topRanking = RecordService::TopRanking(connection);
    fresh->records = RecordService::Records(connection);
    std::lock_guard lock(mutex_);
    // A request on an older snapshot keeps its own copy and leaves the newer one in place.
    if (!state_ || state_->generation < generation) {
        state_ = fresh;
    }
    return fresh;
}

}  // namespace shrine_server
