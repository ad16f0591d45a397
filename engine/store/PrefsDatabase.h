#pragma once
// The SQLite file behind the store: one table of (space, key, value), WAL journal with
// synchronous=FULL, so a commit either lands whole or not at all, even when the process
// dies in the middle of it.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsDatabase {
  public:
    struct Row {
        PrefSpace space;
        std::string key;
        PrefValue value;
    };

    // Opens or creates the file. Throws StoreError with the path and SQLite's message;
    // a file that is not a readable store is reported and left as it is.
    explicit PrefsDatabase(std::filesystem::path file);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    std::vector<Row> LoadAll();
    // One transaction: optionally empties the table, then writes the rows.
    void Commit(bool clearFirst, const std::vector<Row>& rows);

  private:
    [[noreturn]] void Fail(const std::string& doing) const;
    void Exec(const char* sql, const std::string& doing);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace engine
