#include "server/SqliteDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <utility>

namespace shrine_server {

namespace {

[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    throw DatabaseError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

}  // namespace

class SqliteConnection::CachedStatement final : public Cursor {
  public:
    explicit CachedStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~CachedStatement() { sqlite3_finalize(stmt_); }
    CachedStatement(const CachedStatement&) = delete;
    CachedStatement& operator=(const CachedStatement&) = delete;

    void Bind(int index, int64_t value) override {
        if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) {
            Fail(sqlite3_db_handle(stmt_), "binding a number");
        }
    }
    void Bind(int index, std::string_view text) override {
        if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT) != SQLITE_OK) {
            Fail(sqlite3_db_handle(stmt_), "binding a text");
        }
    }
    void BindNull(int index) override {
        if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) {
            Fail(sqlite3_db_handle(stmt_), "binding null");
        }
    }
    bool Step() override {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc == SQLITE_DONE) {
            return false;
        }
        Fail(sqlite3_db_handle(stmt_), std::string("running ") + sqlite3_sql(stmt_));
    }
    bool IsNull(int column) const override {
        return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
    }
    int64_t Int(int column) const override { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const override {
        const auto* text = sqlite3_column_text(stmt_, column);
        if (!text) {
            return {};
        }
        return std::string(reinterpret_cast<const char*>(text),
                           static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
    }
    void Release() override {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

  private:
    sqlite3_stmt* stmt_;
};

SqliteConnection::SqliteConnection(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string message = "opening database " + path + ": " + sqlite3_errmsg(db_);
        sqlite3_close(db_);
        throw DatabaseError(message);
    }
    // Other processes (the admin command) write too, and the writer's checkpoint waits for
    // reads in flight: wait for them rather than fail. SQLite's own busy timeout sleeps
    // in steps of milliseconds, far longer than those waits usually last.
    sqlite3_busy_handler(
        db_,
        [](void*, int attempt) {
            constexpr int kAttempts = 50000;  // about five seconds
            std::this_thread::sleep_for(std::chrono::microseconds(attempt < 100 ? 10 : 100));
            return attempt < kAttempts ? 1 : 0;
        },
        nullptr);
    // NORMAL in WAL mode never corrupts; it can lose the last commits on power loss only.
    // temp_store=MEMORY: a savepoint's journal is then kept in 1 KiB pieces instead of
    // 64 KiB ones; the writer opens and releases savepoints per request, and glibc handed
    // every freed 64 KiB piece back to the kernel (a TLB flush on each CPU every time).
    Execute(
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; "
        "PRAGMA temp_store=MEMORY;");
}

SqliteConnection::~SqliteConnection() {
    cache_.clear();
    sqlite3_close(db_);
}

Cursor& SqliteConnection::Prepare(std::string_view sql) {
    auto found = cache_.find(sql);
    if (found != cache_.end()) {
        return *found->second;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt, nullptr) != SQLITE_OK) {
        Fail(db_, "preparing " + std::string(sql));
    }
    return *cache_.emplace(std::string(sql), std::make_unique<CachedStatement>(stmt)).first->second;
}

void SqliteConnection::Execute(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = "running " + sql + ": " + (error ? error : "unknown error");
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

int64_t SqliteConnection::Changes() {
    return sqlite3_changes64(db_);
}

void SqliteConnection::BeginRead() {
    // One WAL read lock for the group instead of one per statement.
    Query("BEGIN").Run();
}

void SqliteConnection::EndRead() {
    Query("COMMIT").Run();
}

void SqliteConnection::TakeOverCheckpoints() {
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int pages) {
            static_cast<SqliteConnection*>(self)->walPages_ = pages;
            return SQLITE_OK;
        },
        this);
}

void SqliteConnection::CheckpointWhenLarge() {
    constexpr int kPages = 1000;
    if (walPages_ >= kPages) {
        // RESTART waits (busy timeout) for the short reads in flight, then lets the next
        // commit start the WAL from its beginning again.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
        walPages_ = 0;
    }
}

SqliteDatabase::SqliteDatabase(std::string path) : path_(std::move(path)) {
    // SQLite's memory statistics take a process-wide mutex on every allocation.
    static std::once_flag configured;
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

SqliteDatabase::~SqliteDatabase() {
    queue_.Stop();
    if (writer_.joinable()) {
        writer_.join();
    }
}

std::unique_ptr<Connection> SqliteDatabase::Open() {
    return std::make_unique<SqliteConnection>(path_);
}

void SqliteDatabase::Post(std::function<void(Connection&)> work,
                          std::function<void(std::exception_ptr)> done) {
    std::call_once(writerStarted_, [this] { writer_ = std::thread([this] { WriterLoop(); }); });
    queue_.Push({std::move(work), std::move(done), nullptr});
}

void SqliteDatabase::WriterLoop() {
    SqliteConnection writer(path_);
    writer.TakeOverCheckpoints();
    for (;;) {
        std::vector<JobQueue::Job> batch = queue_.TakeAll();
        if (batch.empty()) {
            return;
        }
        RunBatch(writer, batch);
        for (auto& job : batch) {
            job.done(std::exchange(job.error, nullptr));
        }
        writer.CheckpointWhenLarge();
    }
}

void SqliteDatabase::RunBatch(SqliteConnection& writer, std::vector<JobQueue::Job>& batch) {
    try {
        writer.Query("BEGIN IMMEDIATE").Run();
        for (auto& job : batch) {
            writer.Query("SAVEPOINT job").Run();
            try {
                job.work(writer);
            } catch (...) {
                job.error = std::current_exception();
                writer.Query("ROLLBACK TO job").Run();
            }
            writer.Query("RELEASE job").Run();
        }
        writer.Query("COMMIT").Run();
    } catch (...) {
        // The batch as a whole failed (disk full, I/O error): nothing of it is stored,
        // and every request in it hears so.
        const auto error = std::current_exception();
        try {
            writer.Execute("ROLLBACK");
        } catch (const DatabaseError&) {
            // Already rolled back by SQLite.
        }
        for (auto& job : batch) {
            if (!job.error) {
                job.error = error;
            }
        }
    }
}

}  // namespace shrine_server
