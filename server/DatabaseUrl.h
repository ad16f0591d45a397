#pragma once
// Which database a server or the admin command runs on: "sqlite:PATH" or a PostgreSQL
// connection string ("postgresql://..." or "postgres://...").

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "server/Database.h"

namespace shrine_server {

class DatabaseUrl {
  public:
    // Throws std::invalid_argument saying what is wrong with the text.
    static DatabaseUrl Parse(const std::string& text);
    static DatabaseUrl Sqlite(const std::filesystem::path& file);

    // The SQLite file, if it is one.
    const std::optional<std::filesystem::path>& SqliteFile() const { return sqliteFile_; }
    std::unique_ptr<Database> Open() const;

  private:
    std::optional<std::filesystem::path> sqliteFile_;
    std::string postgres_;
};

}  // namespace shrine_server
