#pragma once
// What a fresh server shows: this week's prizes and a few news items.

#include <cstdint>

#include "server/Database.h"

namespace shrine_server {

class DemoContent {
  public:
    // Seeds once per database; later starts leave it alone.
    static void SeedOnce(Database& database, int64_t now);
    // Adds a prize to the week holding weekTime; returns its id.
    static int64_t AddPrize(Connection& connection, int64_t weekTime, const std::string& name,
                            int64_t price, int64_t winners);
};

}  // namespace shrine_server
