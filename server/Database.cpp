#include "server/Database.h"

#include <sqlite3.h>

namespace shrine_server {

namespace {

[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    throw DatabaseError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

}  // namespace

Statement::~Statement() {
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

Statement& Statement::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) {
        Fail(sqlite3_db_handle(stmt_), "binding a number");
    }
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        Fail(sqlite3_db_handle(stmt_), "binding a text");
    }
    return *this;
}

Statement& Statement::Bind(int index, std::nullptr_t) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) {
        Fail(sqlite3_db_handle(stmt_), "binding null");
    }
    return *this;
}

bool Statement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    Fail(sqlite3_db_handle(stmt_), std::string("running ") + sqlite3_sql(stmt_));
}

void Statement::Run() {
    while (Step()) {
    }
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    if (!text) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

Connection::Connection(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string message = "opening database " + path + ": " + sqlite3_errmsg(db_);
        sqlite3_close(db_);
        throw DatabaseError(message);
    }
    // Other processes (the admin command) write too: wait for them rather than fail.
    sqlite3_busy_timeout(db_, 5000);
    // NORMAL in WAL mode never corrupts; it can lose the last commits on power loss only.
    Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
}

Connection::~Connection() {
    for (auto& [sql, stmt] : cache_) {
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db_);
}

Statement Connection::Prepare(std::string_view sql) {
    auto found = cache_.find(sql);
    if (found != cache_.end()) {
        return Statement(found->second);
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        Fail(db_, "preparing " + std::string(sql));
    }
    cache_.emplace(std::string(sql), stmt);
    return Statement(stmt);
}

void Connection::Execute(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = "running " + sql + ": " + (error ? error : "unknown error");
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

int64_t Connection::Changes() const { return sqlite3_changes64(db_); }

Database::Database(std::string path) : path_(std::move(path)) {}

Database::Lease::~Lease() {
    std::lock_guard lock(owner_.poolMutex_);
    owner_.idle_.push_back(std::move(connection_));
}

Database::Lease Database::Acquire() {
    {
        std::lock_guard lock(poolMutex_);
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    return Lease(*this, std::make_unique<Connection>(path_));
}

WriteTransaction::WriteTransaction(Database& database, Connection& connection)
    : lock_(database.writeMutex_), connection_(connection) {
    connection_.Execute("BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction() {
    if (!done_) {
        try {
            connection_.Execute("ROLLBACK");
        } catch (const DatabaseError&) {
            // SQLite already rolled back after the error that brought us here.
        }
    }
}

void WriteTransaction::Commit() {
    connection_.Execute("COMMIT");
    done_ = true;
}

}  // namespace shrine_server
