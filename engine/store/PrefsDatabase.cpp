/*
 * Loads and saves preference rows through one SQLite connection. The constructor sets up the
 * journal, checks the format version, creates the table and prepares the upsert, in that order.
 * LoadAll then reads the whole table back with strict type checks, and Commit writes rows with the
 * prepared upsert inside one transaction. Failures of SQLite calls go through Fail, which takes
 * its text from the connection's latest error.
 */
#include "engine/store/PrefsDatabase.h"

#include <sqlite3.h>

#include <limits>

#include "engine/store/StoreError.h"

namespace engine {
namespace {

constexpr int kSchemaVersion = 1;

// Owns one prepared statement and finalizes it at the end of its scope. A failed prepare throws
// nothing: get() is then null, which callers check before stepping.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

PrefsDatabase::PrefsDatabase(std::filesystem::path file) : file_(std::move(file)) {
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite may hand out a handle even when opening fails. The message is read from it first,
    // then it is closed.
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        throw StoreError("cannot open store " + file_.string() + ": " + message);
    }
    // The destructor does not run when a constructor throws, so the catch block below releases the
    // handles itself.
    try {
        sqlite3_extended_result_codes(db_, 1);
        // Another copy of the game saving at the same moment waits instead of failing.
        sqlite3_busy_timeout(db_, 5000);
        {
            Statement mode(db_, "PRAGMA journal_mode=WAL");
            if (mode.get() == nullptr || sqlite3_step(mode.get()) != SQLITE_ROW)
                Fail("open");
            std::string journal = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
            if (journal != "wal") {
                throw StoreError("cannot open store " + file_.string() +
                                 ": the journal stays in mode " + journal);
            }
        }
        // Not kept in the file: it has to be set on every open.
        Exec("PRAGMA synchronous=FULL", "open");
        int version = 0;
        {
            Statement v(db_, "PRAGMA user_version");
            if (v.get() == nullptr || sqlite3_step(v.get()) != SQLITE_ROW)
                Fail("open");
            version = sqlite3_column_int(v.get(), 0);
        }
        // A new file reports version 0 and goes on to be set up, and version 1 passes. Version 2
        // stops here, before the table statement could touch the file.
        if (version > kSchemaVersion) {
            throw StoreError("cannot open store " + file_.string() +
                             ": written by a newer build (format " + std::to_string(version) + ")");
        }
        // The value column has no declared type, so SQLite converts nothing: integers, reals,
        // texts and blobs come back as they were bound, which LoadAll relies on to tell them
        // apart.
        Exec(
            "CREATE TABLE IF NOT EXISTS prefs(space INTEGER NOT NULL, key TEXT NOT NULL, "
            "value NOT NULL, PRIMARY KEY(space, key)) WITHOUT ROWID",
            "open");
        // Stamped after the table exists. If the process dies between the two steps, the version
        // is still 0 and the next open repeats both without harm.
        if (version < kSchemaVersion)
            Exec("PRAGMA user_version=1", "open");
        // Preparing needs the table to exist, so this comes after its creation. Replacing on the
        // (space, key) primary key makes one statement serve new and changed entries alike.
        if (sqlite3_prepare_v2(db_,
                               "INSERT OR REPLACE INTO prefs(space, key, value) VALUES(?, ?, ?)",
                               -1, &upsert_, nullptr) != SQLITE_OK) {
            Fail("open");
        }
    } catch (...) {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
        throw;
    }
}

PrefsDatabase::~PrefsDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

// Call it right after the failing SQLite call, since a later call on the connection may replace
// the error text.
void PrefsDatabase::Fail(const std::string& doing) const {
    throw StoreError("cannot " + doing + " store " + file_.string() + ": " + sqlite3_errmsg(db_));
}

void PrefsDatabase::Exec(const char* sql, const std::string& doing) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(doing);
}

// One bad row makes the whole load throw; no row is skipped or repaired. The order of the rows is
// unspecified.
std::vector<PrefsDatabase::Row> PrefsDatabase::LoadAll() {
    Statement select(db_, "SELECT space, key, value FROM prefs");
    if (select.get() == nullptr)
        Fail("read");
    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        const int space = sqlite3_column_int(s, 0);
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        // The length comes from SQLite rather than from a terminator, so a key with an embedded
        // zero byte is kept whole.
        std::string key(keyText ? keyText : "", sqlite3_column_bytes(s, 1));
        const int type = sqlite3_column_type(s, 2);
        auto damaged = [&](const char* why) {
            return StoreError("store " + file_.string() + " is damaged: entry '" + key + "' " +
                              why);
        };
        Row row{static_cast<PrefSpace>(space), key, {}};
        if (space == static_cast<int>(PrefSpace::Sealed)) {
            if (type != SQLITE_BLOB)
                throw damaged("is not a sealed value");
            const auto* blob = static_cast<const char*>(sqlite3_column_blob(s, 2));
            // SQLite returns a null pointer for a zero-length blob, so an empty string stands in
            // for it.
            row.value = std::string(blob ? blob : "", sqlite3_column_bytes(s, 2));
        } else if (space == static_cast<int>(PrefSpace::Plain)) {
            if (type == SQLITE_INTEGER) {
                sqlite3_int64 v = sqlite3_column_int64(s, 2);
                // Checked in 64 bits before narrowing: 2147483648 is rejected here, where the cast
                // would turn it into -2147483648.
                if (v < std::numeric_limits<int32_t>::min() ||
                    v > std::numeric_limits<int32_t>::max()) {
                    throw damaged("holds an integer out of range");
                }
                row.value = static_cast<int32_t>(v);
            } else if (type == SQLITE_FLOAT) {
                // Commit widened the float to a double, which is exact, so narrowing gives back
                // the same float.
                row.value = static_cast<float>(sqlite3_column_double(s, 2));
            } else if (type == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                row.value = std::string(text ? text : "", sqlite3_column_bytes(s, 2));
            } else {
                throw damaged("has a value of an unknown type");
            }
        } else {
            throw damaged("is in an unknown space");
        }
        rows.push_back(std::move(row));
    }
    // The loop also ends on an error, and without this check a partly read table would pass for a
    // complete one.
    if (rc != SQLITE_DONE)
        Fail("read");
    return rows;
}

void PrefsDatabase::Commit(bool clearFirst, const std::vector<Row>& rows) {
    // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not
    // halfway through the rows. It stands outside the try because a failed BEGIN leaves nothing to
    // roll back.
    Exec("BEGIN IMMEDIATE", "save");
    try {
        if (clearFirst)
            Exec("DELETE FROM prefs", "save");
        for (const Row& row : rows) {
            // A statement that has been stepped must be reset before SQLite accepts new bindings.
            sqlite3_reset(upsert_);
            sqlite3_bind_int(upsert_, 1, static_cast<int>(row.space));
            // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the rows must
            // stay unchanged until the step is done.
            sqlite3_bind_text(upsert_, 2, row.key.data(), static_cast<int>(row.key.size()),
                              SQLITE_STATIC);
            if (const auto* i = std::get_if<int32_t>(&row.value)) {
                sqlite3_bind_int(upsert_, 3, *i);
            } else if (const auto* f = std::get_if<float>(&row.value)) {
                sqlite3_bind_double(upsert_, 3, *f);
            } else {
                const auto& s = std::get<std::string>(row.value);
                // Sealed bytes go in as a blob and plain strings as text. LoadAll rejects a sealed
                // entry that is not a blob and a plain one that is.
                if (row.space == PrefSpace::Sealed) {
                    sqlite3_bind_blob(upsert_, 3, s.data(), static_cast<int>(s.size()),
                                      SQLITE_STATIC);
                } else {
                    sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()),
                                      SQLITE_STATIC);
                }
            }
            if (sqlite3_step(upsert_) != SQLITE_DONE)
                Fail("save");
        }
        sqlite3_reset(upsert_);
        Exec("COMMIT", "save");
    } catch (...) {
        // The exception already carries its message, so the rollback cannot overwrite the reported
        // error.
        sqlite3_reset(upsert_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace engine
