// Which database --database names, and the SQL that reaches PostgreSQL.

#include <gtest/gtest.h>

#include <stdexcept>

#include "server/DatabaseUrl.h"
#include "server/PostgresDatabase.h"

namespace shrine::test {
namespace {

using shrine_server::DatabaseUrl;

TEST(DatabaseUrlTest, SqliteOrPostgresAndNeverAPasswordOnTheCommandLine) {
    EXPECT_EQ(DatabaseUrl::Parse("sqlite:/srv/shrine.db").SqliteFile(), "/srv/shrine.db");
    EXPECT_FALSE(DatabaseUrl::Parse("postgresql://shrine@db.example:5432/shrine").SqliteFile());
    EXPECT_FALSE(DatabaseUrl::Parse("postgres:///shrine?host=/run/postgresql").SqliteFile());
    for (const char* refused :
         {"postgresql://shrine:hunter2@db.example/shrine", "postgres:///shrine?password=hunter2",
          "mysql://db.example/shrine", "sqlite:", "shrine.db"}) {
        try {
            DatabaseUrl::Parse(refused);
            ADD_FAILURE() << refused << " was taken";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()).find("hunter2"), std::string::npos) << refused;
        }
    }
}

TEST(DatabaseUrlTest, PlaceholdersAreNumberedAsSqliteNumbersThem) {
    const struct {
        const char* sql;
        const char* numbered;
        int count;
    } cases[] = {
        {"a = ? AND b = ?", "a = $1 AND b = $2", 2},
        {"a = ?2 AND b = ?1 AND c = ?", "a = $2 AND b = $1 AND c = $3", 3},
        {"x - ?1 WHERE x >= ?1", "x - $1 WHERE x >= $1", 1},
        {"a = '?' AND \"b?\" = ?", "a = '?' AND \"b?\" = $1", 1},
    };
    for (const auto& c : cases) {
        int count = 0;
        EXPECT_EQ(shrine_server::PostgresConnection::NumberedPlaceholders(c.sql, count),
                  c.numbered);
        EXPECT_EQ(count, c.count) << c.sql;
    }
}

}  // namespace
}  // namespace shrine::test
