#pragma once
// The storage the game rules run on, whichever database holds it: connections that run
// SQL with bound values only, read snapshots, and writes that each run in a transaction
// of their own, committed before their caller hears back. SQL is the subset both
// databases speak (placeholders written ? or ?N, upserts, RETURNING); what differs lives
// in the implementations (SqliteDatabase, PostgresDatabase) and the Schema.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace shrine_server {

class DatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Another transaction got in the way (a deadlock, a conflict); running the same work again
// in a new transaction is sound.
class TransientDatabaseError : public DatabaseError {
  public:
    using DatabaseError::DatabaseError;
};

// One statement of a connection, as each implementation runs it.
class Cursor {
  public:
    virtual void Bind(int index, int64_t value) = 0;
    virtual void Bind(int index, std::string_view text) = 0;
    virtual void BindNull(int index) = 0;
    virtual bool Step() = 0;
    virtual void Run() {
        while (Step()) {
        }
    }
    virtual bool IsNull(int column) const = 0;
    virtual int64_t Int(int column) const = 0;
    virtual std::string Text(int column) const = 0;
    // Done with: the connection may use it for the next statement.
    virtual void Release() = 0;

  protected:
    ~Cursor() = default;
};

// A statement in use; gives its cursor back when it goes out of scope.
class Statement {
  public:
    explicit Statement(Cursor& cursor) : cursor_(&cursor) {}
    ~Statement() {
        if (cursor_) {
            cursor_->Release();
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept : cursor_(other.cursor_) { other.cursor_ = nullptr; }

    Statement& Bind(int index, int64_t value) {
        cursor_->Bind(index, value);
        return *this;
    }
    Statement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
    Statement& Bind(int index, std::string_view text) {
        cursor_->Bind(index, text);
        return *this;
    }
    Statement& Bind(int index, const std::string& text) {
        return Bind(index, std::string_view(text));
    }
    Statement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
    Statement& Bind(int index, std::nullptr_t) {
        cursor_->BindNull(index);
        return *this;
    }

    // Advances to the next row; false when the statement is done.
    bool Step() { return cursor_->Step(); }
    // Runs a statement whose rows, if any, nobody reads. Inside a transaction it may go
    // later, with the next statement whose rows are read or the commit: its error too.
    void Run() { cursor_->Run(); }

    bool IsNull(int column) const { return cursor_->IsNull(column); }
    int64_t Int(int column) const { return cursor_->Int(column); }
    std::string Text(int column) const { return cursor_->Text(column); }

  private:
    Cursor* cursor_;
};

class Connection {
  public:
    Connection() = default;
    virtual ~Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    template <typename... Args>
    Statement Query(std::string_view sql, const Args&... args) {
        Statement stmt(Prepare(sql));
        int index = 0;
        (stmt.Bind(++index, args), ...);
        return stmt;
    }
    // Runs statements without bound values: migrations and tools.
    virtual void Execute(const std::string& sql) = 0;
    // Rows changed by the last INSERT, UPDATE or DELETE on this connection.
    virtual int64_t Changes() = 0;
    // A read-only snapshot: every statement until EndRead sees the same committed data.
    virtual void BeginRead() = 0;
    virtual void EndRead() = 0;
    // Inside a write: other writes that name the same key, on any server, wait from here
    // until this transaction ends, so a check and the change it allows cannot interleave
    // with theirs where no single row holds both.
    virtual void TakeTurn(std::string_view key) = 0;
    // The same turn, shared with other writes that share it: only a TakeTurn of the key
    // waits for them, and they for it.
    virtual void ShareTurn(std::string_view key) = 0;
    // Lost its link to the database server: the pool drops it.
    virtual bool Broken() const { return false; }
    // Inside a write: whether its transaction holds this one write only (PostgreSQL's),
    // rather than a batch of them (SQLite's).
    virtual bool WriteAlone() const { return false; }

  protected:
    virtual Cursor& Prepare(std::string_view sql) = 0;
};

enum class DatabaseKind { Sqlite, Postgres };

// For monitoring.
struct DatabaseStats {
    size_t queuedWrites = 0;
    size_t idleReaders = 0;
    size_t busyReaders = 0;
    uint64_t roundTrips = 0;
};

// Destroying a Database first runs every write still queued.
class Database {
  public:
    Database() = default;
    virtual ~Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs work(connection) in a write transaction and returns its result once that has
    // committed. An exception from work rolls back that work only and is rethrown here.
    // Work must not call Write itself, and may run more than once when another
    // transaction got in its way: it changes nothing outside the database but its result.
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

    // Runs work(connection) in a write transaction without waiting; done runs on a writer
    // thread once it has committed, with the error that work or the commit failed with, if
    // any. Neither may call Write.
    virtual void Post(std::function<void(Connection&)> work,
                      std::function<void(std::exception_ptr)> done) = 0;

    // Whether a read waits on another process (PostgreSQL) rather than on memory and the
    // disk (SQLite): then a caller that must not wait hands it to PostRead.
    virtual bool ReadsWait() const { return false; }
    // Runs work(connection) on a pooled read connection without waiting; done runs on the
    // same thread afterwards with the error work failed with, if any.
    virtual void PostRead(std::function<void(Connection&)> work,
                          std::function<void(std::exception_ptr)> done);
    // Waits for a database server's reply so far, for monitoring; 0 in-process.
    virtual uint64_t RoundTrips() const { return 0; }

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

    // A connection for reads, from the pool.
    Lease Acquire();
    virtual DatabaseKind Kind() const = 0;
    // Where it is, for messages: a path, or a connection string without its password.
    virtual const std::string& Where() const = 0;
    DatabaseStats Stats();

  protected:
    virtual std::unique_ptr<Connection> Open() = 0;
    virtual size_t QueuedWrites() const = 0;

  private:
    void Submit(std::function<void(Connection&)> work);

    std::mutex poolMutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
    // Read connections leased out now.
    size_t busy_ = 0;
    std::mutex waitMutex_;
    std::condition_variable finished_;
};

// One snapshot for a group of reads. On SQLite it is never held across Database::Write:
// the writer's checkpoint waits for open snapshots.
class ReadTransaction {
  public:
    explicit ReadTransaction(Connection& connection);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

  private:
    Connection& connection_;
};

// A nested savepoint inside a write transaction: rolled back unless released. Where the
// transaction holds this write alone and nothing changed before (changedBefore), its start
// serves: rolling back starts it anew, and no savepoint (a subtransaction in PostgreSQL)
// need be taken.
class Savepoint {
  public:
    Savepoint(Connection& connection, bool changedBefore);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void Release();

  private:
    Connection& connection_;
    bool atStart_;
    bool released_ = false;
};

}  // namespace shrine_server
