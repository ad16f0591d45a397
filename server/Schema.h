#pragma once
// The database layout, brought up to date by numbered migrations on every open: one list
// for SQLite and one for PostgreSQL, each counted in its own database.

#include <string>
#include <vector>

#include "server/Database.h"

namespace shrine_server {

class Schema {
  public:
    // Applies every migration newer than the database's version.
    static void Migrate(Database& database);
    // Only up to that version: an older layout, for tests of the migrations after it.
    static void MigrateTo(Database& database, int version);
    // How many migrations this kind of database has: the version Migrate brings it to.
    static int Latest(DatabaseKind kind);

  private:
    static const std::vector<std::string>& SqliteMigrations();
    static const std::vector<std::string>& PostgresMigrations();
};

}  // namespace shrine_server
