#pragma once
// The database for several server instances: PostgreSQL through libpq. Reads run on a few
// reader threads with connections from the pool; writes on a few writer threads, each with
// a connection of its own and each write in a transaction of its own, so the database's row
// locks keep the writes of every instance apart. A write that lost a deadlock or a conflict
// runs again. Each wait for the database costs a round trip, which is most of a request's
// time: inside a transaction, statements whose rows nobody reads (BEGIN, savepoints, locks,
// updates) wait in the connection and go with the next one whose rows are needed, in one
// pipeline (libpq's pipeline mode).

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Database.h"
#include "server/JobQueue.h"

struct pg_conn;
struct pg_result;

namespace shrine_server {

class PostgresConnection : public Connection {
  public:
    struct Options {
        // Every wait for the database's reply adds one here.
        std::atomic<uint64_t>* roundTrips = nullptr;
        // Refuses every write (a pooled read connection): a statement lost with its link
        // is then sent again on a new one, since it cannot have changed anything.
        bool readOnly = false;
    };
    explicit PostgresConnection(const std::string& conninfo) : PostgresConnection(conninfo, {}) {}
    PostgresConnection(const std::string& conninfo, Options options);
    ~PostgresConnection() override;

    void Execute(const std::string& sql) override;
    int64_t Changes() override;
    void BeginRead() override;
    void EndRead() override;
    void TakeTurn(std::string_view key) override;
    void ShareTurn(std::string_view key) override;
    bool Broken() const override;
    bool WriteAlone() const override { return inTransaction_ && !options_.readOnly; }
    // Begins a transaction with sql; it goes with the first statement sent. A connection
    // that the database dropped (a restart, an idle timeout) fails there, before anything
    // of the transaction ran: it is reconnected and what was sent goes again.
    void Begin(const char* sql);
    // Throws unless the transaction really committed.
    void Commit();
    // Ends a transaction that failed; what still waited is dropped unsent.
    void Rollback();

    // ?1 and ? as libpq's $1; quoted text is left alone.
    static std::string NumberedPlaceholders(std::string_view sql, int& count);

  protected:
    Cursor& Prepare(std::string_view sql) override;

  private:
    class Result;
    friend class Result;
    struct Call;

    // Sends what waits and then last (if any) in one pipeline and reads every reply; returns
    // last's rows. Throws the first error after reading them all.
    pg_result* Send(const Call* last);
    pg_result* SendOnce(const Call* last);
    // Sends sql (COMMIT) with what waits and ends the transaction; returns its status.
    std::string Finish(const char* sql);
    void Reconnect();

    pg_conn* conn_ = nullptr;
    Options options_;
    int64_t changes_ = 0;
    // Inside a transaction begun with Begin or BeginRead; some of it sent; its commit sent.
    bool inTransaction_ = false;
    bool transactionSent_ = false;
    bool committing_ = false;
    // Its replies could not be read in order: the pool drops it.
    bool broken_ = false;
    // Statements whose rows are not needed, waiting for the next that goes.
    std::vector<Call> waiting_;
    // Each statement is prepared once per connection and kind of values bound (a null
    // leaves its type to the server), as SQLite's are.
    struct Translated {
        std::string sql;
        int parameters = 0;
        using Prepared = std::map<std::vector<unsigned int>, std::string>;
        Prepared prepared;
    };
    int preparedCount_ = 0;
    std::map<std::string, Translated, std::less<>> translated_;
    // Statements may be open at once (a loop over rows that queries inside); each takes a
    // free one.
    std::vector<std::unique_ptr<Result>> results_;
};

// What PostgresConnection sends of a statement: its text and bound values.
struct PostgresConnection::Call {
    Translated* translated = nullptr;
    std::vector<std::string> values;
    std::vector<unsigned int> types;
    std::vector<bool> nulls;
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
    void PostRead(std::function<void(Connection&)> work,
                  std::function<void(std::exception_ptr)> done) override;
    bool ReadsWait() const override { return true; }
    DatabaseKind Kind() const override { return DatabaseKind::Postgres; }
    const std::string& Where() const override { return conninfo_; }
    uint64_t RoundTrips() const override { return roundTrips_.load(); }

  protected:
    std::unique_ptr<Connection> Open() override;
    size_t QueuedWrites() const override { return queue_.Size(); }

  private:
    void WriterLoop();
    void ReaderLoop();
    std::exception_ptr RunJob(std::unique_ptr<PostgresConnection>& connection, JobQueue::Job& job);

    std::string conninfo_;
    std::atomic<uint64_t> roundTrips_{0};
    JobQueue queue_;
    JobQueue reads_;
    std::once_flag writersStarted_;
    std::once_flag readersStarted_;
    std::vector<std::thread> writers_;
    std::vector<std::thread> readers_;
};

}  // namespace shrine_server
