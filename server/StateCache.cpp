/*
 * Loads the change counters and the state cached under them from the database, and looks up an
 * endpoint's fault in that loaded copy without another query.
 */
#include "server/StateCache.h"

#include "server/Lottery.h"

namespace shrine_server {

ChangeCounters ChangeCounters::Read(Connection& connection) {
    auto row = connection.Query("SELECT generation, ranking FROM changes WHERE id = 1");
    if (!row.Step()) {
        throw DatabaseError("the change counter row is missing");
    }
    return {row.Int(0), row.Int(1)};
}

CachedState CachedState::Load(Connection& connection, bool committed) {
    // Declared first so that, for committed data, the counter and the three loads below share one
    // snapshot, which lasts until return.
    LoadSnapshot snapshot(connection, committed);
    CachedState state;
    state.generation = ChangeCounters::Read(connection).settings;
    state.settings = Settings::Load(connection);
    state.faults = FaultInjector::LoadAll(connection);
    state.firstUndrawnWeek = Lottery::FirstUndrawnWeek(connection);
    return state;
}

// Names must match exactly; the first match wins.
std::optional<Fault> CachedState::FaultFor(std::string_view endpoint) const {
    for (const auto& [name, fault] : faults) {
        if (name == endpoint) {
            return fault;
        }
    }
    return std::nullopt;
}

}  // namespace shrine_server
