#pragma once
// One API request as the game rules see it: its form, the database connection it runs
// on, the settings and the clock at the moment it arrived.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "server/Database.h"
#include "server/Form.h"
#include "server/Settings.h"

namespace shrine_server {

// Keys keep the order the game's reply records declare.
using Json = nlohmann::ordered_json;

struct ApiRequest {
    Database& database;
    Connection& connection;
    const Settings& settings;
    int64_t now;
    Form form;
    // Set once the session fields have been checked.
    std::string accountId;

    // Appends "version" and "mainteFlg" at the current place of a reply's args.
    void AddStatus(Json& args) const {
        args["version"] = settings.reviewVersion;
        args["mainteFlg"] = settings.maintenance;
    }
};

}  // namespace shrine_server
