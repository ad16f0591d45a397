#pragma once
// SQLite access for the server: a pool of connections (WAL, so readers never wait),
// prepared statements cached per connection, and write transactions serialised in
// process so concurrent requests queue on a mutex instead of SQLite's sleeping busy loop.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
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
    Statement& Bind(int index, const std::string& text) { return Bind(index, std::string_view(text)); }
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

private:
    Statement Prepare(std::string_view sql);

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> cache_;
};

class Database {
public:
    explicit Database(std::string path);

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
    friend class WriteTransaction;
    std::string path_;
    std::mutex poolMutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::mutex writeMutex_;
};

// BEGIN IMMEDIATE under the process write lock; rolls back unless committed.
class WriteTransaction {
public:
    WriteTransaction(Database& database, Connection& connection);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void Commit();

private:
    std::unique_lock<std::mutex> lock_;
    Connection& connection_;
    bool done_ = false;
};

}  // namespace shrine_server
