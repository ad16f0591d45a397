#pragma once
// The embedded database: one SQLite file, a pool of read connections (WAL, so readers
// never wait), prepared statements cached per connection, and one writer thread that
// commits the writes of concurrent requests together (group commit): each request's work
// runs in its own savepoint, so a refused request rolls back alone, and every caller hears
// back only after the commit that holds its work.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Database.h"
#include "server/JobQueue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace shrine_server {

class SqliteConnection : public Connection {
  public:
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection() override;

    void Execute(const std::string& sql) override;
    int64_t Changes() override;
    void BeginRead() override;
    void EndRead() override;
    // One writer runs every write in turn already.
    void TakeTurn(std::string_view) override {}
    void ShareTurn(std::string_view) override {}

    // The writer checkpoints itself: readers never stop under load, and SQLite's passive
    // auto-checkpoint would then let the WAL grow without end.
    void TakeOverCheckpoints();
    void CheckpointWhenLarge();

  protected:
    Cursor& Prepare(std::string_view sql) override;

  private:
    class CachedStatement;

    sqlite3* db_ = nullptr;
    int walPages_ = 0;
    std::map<std::string, std::unique_ptr<CachedStatement>, std::less<>> cache_;
};

class SqliteDatabase : public Database {
  public:
    explicit SqliteDatabase(std::string path);
    ~SqliteDatabase() override;

    void Post(std::function<void(Connection&)> work,
              std::function<void(std::exception_ptr)> done) override;
    DatabaseKind Kind() const override { return DatabaseKind::Sqlite; }
    const std::string& Where() const override { return path_; }

  protected:
    std::unique_ptr<Connection> Open() override;
    size_t QueuedWrites() const override { return queue_.Size(); }

  private:
    void WriterLoop();
    void RunBatch(SqliteConnection& writer, std::vector<JobQueue::Job>& batch);

    std::string path_;
    JobQueue queue_;
    std::once_flag writerStarted_;
    std::thread writer_;
};

}  // namespace shrine_server
