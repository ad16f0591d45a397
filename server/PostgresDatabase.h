#pragma once
// The database for several server instances: PostgreSQL through libpq. Reads take a
// connection from the pool; writes run on a few writer threads, each with a connection of
// its own and each write in a transaction of its own, so the database's row locks keep the
// writes of every instance apart. A write that lost a deadlock or a conflict runs again.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Database.h"
#include "server/WriteQueue.h"

struct pg_conn;

namespace shrine_server {

class PostgresConnection : public Connection {
  public:
    explicit PostgresConnection(const std::string& conninfo);
    ~PostgresConnection() override;

    void Execute(const std::string& sql) override;
    int64_t Changes() const override { return changes_; }
    void BeginRead() override;
    void EndRead() override;
    void TakeTurn(std::string_view key) override;
    void ShareTurn(std::string_view key) override;
    bool Broken() const override;
    // Begins a transaction with sql. A pooled connection that the database dropped (a
    // restart, an idle timeout) fails there first, before anything ran: it is reconnected
    // and the BEGIN sent again.
    void Begin(const char* sql);
    // Throws unless the transaction really committed.
    void Commit();

    // ?1 and ? as libpq's $1; quoted text is left alone.
    static std::string NumberedPlaceholders(std::string_view sql, int& count);

  protected:
    Cursor& Prepare(std::string_view sql) override;

  private:
    class Result;
    friend class Result;

    void Reconnect();

    pg_conn* conn_ = nullptr;
    int64_t changes_ = 0;
    // Each statement is prepared once per connection and kind of values bound (a null
    // leaves its type to the server), as SQLite's are.
    struct Translated {
        std::string sql;
        int parameters = 0;
        std::map<std::vector<unsigned int>, std::string> prepared;
    };
    int preparedCount_ = 0;
    std::map<std::string, Translated, std::less<>> translated_;
    // Statements may be open at once (a loop over rows that queries inside); each takes a
    // free one.
    std::vector<std::unique_ptr<Result>> results_;
};

class PostgresDatabase : public Database {
  public:
    // conninfo: a libpq connection string or URI without a password (see CheckConninfo).
    explicit PostgresDatabase(std::string conninfo);
    ~PostgresDatabase() override;

    // Throws std::invalid_argument when libpq cannot read it or it holds a password:
    // a command line is visible to every user of the machine.
    static void CheckConninfo(const std::string& conninfo);

    void Post(std::function<void(Connection&)> work,
              std::function<void(std::exception_ptr)> done) override;
    DatabaseKind Kind() const override { return DatabaseKind::Postgres; }
    const std::string& Where() const override { return conninfo_; }

  protected:
    std::unique_ptr<Connection> Open() override;
    size_t QueuedWrites() const override { return queue_.Size(); }

  private:
    void WriterLoop();
    static std::exception_ptr RunJob(std::unique_ptr<PostgresConnection>& connection,
                                     const std::string& conninfo, WriteQueue::Job& job);

    std::string conninfo_;
    WriteQueue queue_;
    std::once_flag writersStarted_;
    std::vector<std::thread> writers_;
};

}  // namespace shrine_server
