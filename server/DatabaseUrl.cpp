/*
 * Turns the text of a database setting into a choice between two implementations, and creates the
 * chosen one only when Open is called.
 */
#include "server/DatabaseUrl.h"

#include <stdexcept>

#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"

namespace shrine_server {

DatabaseUrl DatabaseUrl::Sqlite(const std::filesystem::path& file) {
    DatabaseUrl url;
    url.sqliteFile_ = file;
    return url;
}

DatabaseUrl DatabaseUrl::Parse(const std::string& text) {
    constexpr std::string_view kSqlite = "sqlite:";
    // "sqlite:data/a.db" gives the path "data/a.db"; a bare "sqlite:" has no path and falls
    // through to the exception.
    if (text.starts_with(kSqlite) && text.size() > kSqlite.size()) {
        return Sqlite(text.substr(kSqlite.size()));
    }
    if (text.starts_with("postgresql://") || text.starts_with("postgres://")) {
        PostgresDatabase::CheckConninfo(text);
        DatabaseUrl url;
        url.postgres_ = text;
        return url;
    }
    // Not echoed: a connection string can hold a password.
    throw std::invalid_argument("--database takes sqlite:PATH or postgresql://...");
}

std::unique_ptr<Database> DatabaseUrl::Open() const {
    // A set sqliteFile_ alone decides the kind; Parse fills postgres_ only when it leaves
    // sqliteFile_ empty.
    if (sqliteFile_) {
        return std::make_unique<SqliteDatabase>(sqliteFile_->string());
    }
    return std::make_unique<PostgresDatabase>(postgres_);
}

}  // namespace shrine_server
