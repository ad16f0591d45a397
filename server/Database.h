#pragma once
// SQLite access for the server: a pool of read connections (WAL, so readers never wait),
// prepared statements cached per connection, and one writer thread that commits the
// writes of concurrent requests together (group commit): each request's work runs in
// its own savepoint, so a refused request rolls back alone, and every caller hears back
// only after the commit that holds its work.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace shrine_server {

class DatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A cached statement in use; resets and clears its bindings when it goes out of scope.
class Statement {
  public:
    explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }

    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, const std::string& text) {
        return Bind(index, std::string_view(text));
    }
    Statement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
    Statement& Bind(int index, std::nullptr_t);

    // Advances to the next row; false when the statement is done.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    bool IsNull(int column) const;
    int64_t Int(int column) const;
    std::string Text(int column) const;

  private:
    sqlite3_stmt* stmt_;
};

class Connection {
  public:
    explicit Connection(const std::string& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    template <typename... Args>
    Statement Query(std::string_view sql, const Args&... args) {
        Statement stmt = Prepare(sql);
        int index = 0;
        (stmt.Bind(++index, args), ...);
        return stmt;
    }
    void Execute(const std::string& sql);
    // Rows changed by the last INSERT, UPDATE or DELETE on this connection.
    int64_t Changes() const;
    // The writer checkpoints itself: readers never stop under load, and SQLite's passive
    // auto-checkpoint would then let the WAL grow without end.
    void TakeOverCheckpoints();
    void CheckpointWhenLarge();

  private:
    Statement Prepare(std::string_view sql);

    sqlite3* db_ = nullptr;
    int walPages_ = 0;
    std::map<std::string, sqlite3_stmt*, std::less<>> cache_;
};

class Database {
  public:
    explicit Database(std::string path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs work(writerConnection) in the next batch and returns its result once the batch
    // has committed. An exception from work rolls back that work only and is rethrown
    // here. Work must not call Write itself.
    template <typename Work>
    auto Write(Work&& work) -> std::invoke_result_t<Work&, Connection&> {
        using Result = std::invoke_result_t<Work&, Connection&>;
        if constexpr (std::is_void_v<Result>) {
            Submit([&](Connection& connection) { work(connection); });
        } else {
            std::optional<Result> result;
            Submit([&](Connection& connection) { result.emplace(work(connection)); });
            return std::move(*result);
        }
    }

    // Runs work(writerConnection) in the next batch without waiting; done runs on the writer
    // thread once that batch has committed, with the error that work or the batch failed
    // with, if any. Neither may call Write.
    void Post(std::function<void(Connection&)> work, std::function<void(std::exception_ptr)> done);

    class Lease {
      public:
        Lease(Database& owner, std::unique_ptr<Connection> connection)
            : owner_(owner), connection_(std::move(connection)) {}
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_.get(); }

      private:
        Database& owner_;
        std::unique_ptr<Connection> connection_;
    };

    Lease Acquire();
    const std::string& Path() const { return path_; }

  private:
    struct Job {
        std::function<void(Connection&)> work;
        std::function<void(std::exception_ptr)> done;
        std::exception_ptr error;
    };

    void Submit(std::function<void(Connection&)> work);
    void WriterLoop();
    void RunBatch(Connection& writer, std::vector<std::unique_ptr<Job>>& batch);

    std::string path_;
    std::mutex poolMutex_;
    std::vector<std::unique_ptr<Connection>> idle_;

    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::vector<std::unique_ptr<Job>> queue_;
    bool stopping_ = false;
    std::once_flag writerStarted_;
    std::thread writer_;
};

// One snapshot for a group of reads: a single WAL read lock instead of one per statement.
// Never held across Database::Write: the writer's checkpoint waits for open snapshots.
class ReadTransaction {
  public:
    explicit ReadTransaction(Connection& connection);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

  private:
    Connection& connection_;
};

// A nested savepoint inside the writer's transaction: rolled back unless released.
class Savepoint {
  public:
    explicit Savepoint(Connection& connection);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void Release();

  private:
    Connection& connection_;
    bool released_ = false;
};

}  // namespace shrine_server
