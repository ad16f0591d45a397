#pragma once
// One API request as the game rules see it: its form, the database connection it runs
// on, the cached state (settings, ranking) and the clock at the moment it arrived.

#include <cstdint>
#include <optional>
#include <string>

#include "server/Database.h"
#include "server/Form.h"
#include "server/Json.h"
#include "server/StateCache.h"

namespace shrine_server {

// Appends "version" and "mainteFlg", what every reply says about the server's state, at
// the current place of a reply's args.
inline void AddStatus(Json& args, const Settings& settings) {
    args["version"] = settings.reviewVersion;
    args["mainteFlg"] = settings.maintenance;
}

// What a signed-in request's account holds, read with the change counters: its session
// fields, and its name and best record for the ranking.
struct AccountRow {
    std::string loginHash;
    std::optional<std::string> sessionHash;
    int64_t usedAt = 0;
    std::string name;
    std::optional<int64_t> best;
};

struct ApiRequest {
    // A write route runs inside the writer's transaction, where a refused request's changes
    // roll back with it; a read route runs in a snapshot.
    Connection& connection;
    // Whether connection sees committed data only (a read snapshot).
    bool committed;
    // As the connection saw them when the request began.
    ChangeCounters counters;
    const CachedState& state;
    int64_t now;
    Form form;
    // The client's address.
    std::string_view peer;
    // Set once the session fields have been checked.
    std::string accountId;
    // For a signed-in route, the account its userId names, if there is one.
    std::optional<AccountRow> account;

    void AddStatus(Json& args) const { shrine_server::AddStatus(args, state.settings); }
};

}  // namespace shrine_server
