/*
 * Copies a whole SQLite database from one file to another over two connections opened for that
 * copy alone. Save and Restore share Open and Copy but guard differently: Save refuses any
 * existing target, while Restore accepts an empty one and examines the backup before touching it.
 * Failed opens and copies throw std::runtime_error.
 */
#include "server/SqliteBackup.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "server/DataFolder.h"

namespace shrine_server {

namespace {

struct Close {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Handle = std::unique_ptr<sqlite3, Close>;

Handle Open(const std::filesystem::path& file, int flags) {
    sqlite3* db = nullptr;
    const int status = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    // SQLite usually hands out a connection even when opening fails, so the handle owns it before
    // the status check and closes it on the throw.
    Handle handle(db);
    if (status != SQLITE_OK) {
        throw std::runtime_error("cannot open " + file.string() + ": " +
                                 (db ? sqlite3_errmsg(db) : sqlite3_errstr(status)));
    }
    sqlite3_busy_timeout(db, 5000);
    return handle;
}

// Copies from into to, all pages; the source may be written meanwhile (the copy restarts
// then, as the backup API does).
void Copy(sqlite3* from, sqlite3* to, const std::string& what) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        throw std::runtime_error(what + ": " + sqlite3_errmsg(to));
    }
    int status = SQLITE_OK;
    // SQLITE_OK means pages remain: 1000 pages take four steps, three of 256 and one of 232, which
    // returns SQLITE_DONE. Busy or locked is retried without limit; any other status ends the loop
    // as a failure.
    do {
        // A step at a time, so the writer of a running server is held up only briefly.
        status = sqlite3_backup_step(backup, 256);
        if (status == SQLITE_BUSY || status == SQLITE_LOCKED) {
            sqlite3_sleep(10);
        }
    } while (status == SQLITE_OK || status == SQLITE_BUSY || status == SQLITE_LOCKED);
    // Releases the backup after a failure too, hence before the throw.
    sqlite3_backup_finish(backup);
    if (status != SQLITE_DONE) {
        throw std::runtime_error(what + ": " + sqlite3_errstr(status));
    }
}

// First column of the first row as text. An error, no row or NULL gives an empty string, which
// fails both of Restore's comparisons.
std::string One(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0)) {
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    return value;
}

}  // namespace

void SqliteBackup::Save(const std::filesystem::path& source, const std::filesystem::path& target) {
    if (std::filesystem::exists(target)) {
        throw std::runtime_error(target.string() + " exists already; name a new file");
    }
    // Open never passes SQLITE_OPEN_CREATE, so the file has to exist beforehand.
    DataFolder::CreateOwnerOnly(target);
    try {
        const Handle from = Open(source, SQLITE_OPEN_READONLY);
        const Handle to = Open(target, SQLITE_OPEN_READWRITE);
        Copy(from.get(), to.get(), "backing up " + source.string());
    } catch (...) {
        // Leaving the try block has closed both connections before the file is removed.
        std::filesystem::remove(target);
        throw;
    }
}

void SqliteBackup::Restore(const std::filesystem::path& source,
                           const std::filesystem::path& target) {
    if (std::filesystem::exists(target) && std::filesystem::file_size(target) > 0) {
        throw std::runtime_error(target.string() +
                                 " holds data already; restore into a fresh data folder");
    }
    const Handle from = Open(source, SQLITE_OPEN_READONLY);
    if (One(from.get(), "PRAGMA integrity_check") != "ok" ||
        One(from.get(), "SELECT COUNT(*) FROM sqlite_master WHERE name = 'accounts'") != "1") {
        throw std::runtime_error(source.string() + " is no sound shrine-server database");
    }
    DataFolder::CreateOwnerOnly(target);
    const Handle to = Open(target, SQLITE_OPEN_READWRITE);
    Copy(from.get(), to.get(), "restoring " + source.string());
}

}  // namespace shrine_server
