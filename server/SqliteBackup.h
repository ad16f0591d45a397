#pragma once
// Backups of the SQLite database with SQLite's online backup API: a consistent copy taken
// page by page while the server goes on serving, and a copy put back into a fresh data
// folder. (PostgreSQL has pg_dump and pg_restore for that.)

#include <filesystem>

namespace shrine_server {

class SqliteBackup {
  public:
    // Copies the database at source into target, a new owner-only file (it holds mail
    // addresses). Throws when target exists or the copy fails; a failed copy leaves no file.
    static void Save(const std::filesystem::path& source, const std::filesystem::path& target);
    // Puts the backup at source in place of target, which must be absent or empty: a
    // restore never overwrites data. The backup must be a sound shrine-server database.
    static void Restore(const std::filesystem::path& source, const std::filesystem::path& target);
};

}  // namespace shrine_server
