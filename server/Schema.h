#pragma once
// The database layout, brought up to date by numbered migrations on every open.

#include "server/Database.h"

namespace shrine_server {

class Schema {
  public:
    // Applies every migration newer than the database's user_version.
    static void Migrate(Database& database);
    static int LatestVersion();
};

}  // namespace shrine_server
