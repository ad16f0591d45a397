// The two databases' layouts stay one layout: each has its own list of migrations, so a
// table, column or index added to one only would pass every test that runs on the other.

#include "server/Schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "server/DatabaseUrl.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPostgres.h"

namespace shrine::test {
namespace {

using shrine_server::Connection;
using shrine_server::Database;
using shrine_server::DatabaseUrl;
using shrine_server::Schema;

// One line per table, column (with its type mapped to one vocabulary), primary key and
// index (by table and columns: constraint indexes get other names in each database).
using Layout = std::vector<std::string>;

// SQLite reports a column type as the migration spelled it, PostgreSQL in lower case, so case is
// dropped first. Integer widths then fall together: "BIGINT" and "integer" both become "integer",
// which means a difference in width alone passes. A type not named here goes through in lower
// case, so "blob" against "bytea" would show up as a difference.
std::string MappedType(std::string type) {
    std::transform(type.begin(), type.end(), type.begin(), ::tolower);
    if (type == "bigint" || type == "integer" || type == "smallint")
        return "integer";
    if (type == "character varying")
        return "text";
    return type;
}

// Both readers build their column lines here because the comparison is by plain text. A "bigint"
// column accounts.rowid that refuses NULL becomes "column accounts.rowid integer not null".
std::string Column(const std::string& table, const std::string& column, const std::string& type,
                   bool notNull) {
    return "column " + table + "." + column + " " + MappedType(type) + (notNull ? " not null" : "");
}

// The index name is left out, so two indexes of one table with the same columns and flags give the
// same line, and Sorted folds them into one.
std::string Index(const std::string& table, const std::string& columns, bool unique, bool partial) {
    return "index " + table + "(" + columns + ")" + (unique ? " unique" : "") +
           (partial ? " partial" : "");
}

Layout SqliteLayout(Connection& db) {
    Layout layout;
    // p.pk is 0 for a column outside the primary key and its position from 1 inside it. Ordering
    // by it puts a table's key columns last and in key order, which is what lets the loop below
    // join them as they come.
    auto columns = db.Query(
        "SELECT m.name, p.name, p.type, p.\"notnull\", p.pk FROM sqlite_master m, "
        "pragma_table_info(m.name) p WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%' "
        "ORDER BY m.name, p.pk");
    std::string keyTable, key;
    // Writes the key gathered for keyTable and empties it for the next table. A table without a
    // primary key leaves `key` empty and gets no line.
    auto flushKey = [&] {
        if (!key.empty())
            layout.push_back("primary key " + keyTable + "(" + key + ")");
        key.clear();
    };
    while (columns.Step()) {
        const std::string table = columns.Text(0);
        const bool inKey = columns.Int(4) > 0;
        // A key column never holds NULL, whatever SQLite would allow in one.
        layout.push_back(Column(table, columns.Text(1), columns.Text(2), columns.Int(3) || inKey));
        // Pushed again for each column of the table; Sorted removes the repeats.
        layout.push_back("table " + table);
        // The flush must come before keyTable moves on, because flushKey names the key after it.
        // On the first row the key is still empty, so nothing is written.
        if (table != keyTable)
            flushKey();
        keyTable = table;
        if (inKey)
            key += (key.empty() ? "" : ",") + columns.Text(1);
    }
    // No row of another table follows the last one, so its key is written here.
    flushKey();
    // Indexes that back a primary key are skipped, since the key already has its own line. That
    // line comes from the table info because an INTEGER PRIMARY KEY has no index in SQLite.
    auto indexes = db.Query(
        "SELECT m.name, l.name, l.\"unique\", l.partial FROM sqlite_master m, "
        "pragma_index_list(m.name) l WHERE m.type = 'table' AND l.origin != 'pk'");
    while (indexes.Step()) {
        std::string names;
        // Column order is part of an index, so the names are joined by seqno: (a,b) and (b,a) stay
        // different lines. The query runs on the same connection while `indexes` is still being
        // stepped.
        auto parts =
            db.Query("SELECT name FROM pragma_index_info(?) ORDER BY seqno", indexes.Text(1));
        while (parts.Step())
            names += (names.empty() ? "" : ",") + parts.Text(0);
        layout.push_back(Index(indexes.Text(0), names, indexes.Int(2), indexes.Int(3)));
    }
    return layout;
}

// Unlike the SQLite reader, this one takes primary keys from the index catalogue, where PostgreSQL
// keeps them as indexes. The rows need no order, as Sorted sorts the lines afterwards.
Layout PostgresLayout(Connection& db) {
    Layout layout;
    auto columns = db.Query(
        "SELECT table_name, column_name, data_type, is_nullable FROM information_schema.columns "
        "WHERE table_schema = current_schema()");
    while (columns.Step()) {
        layout.push_back("table " + columns.Text(0));
        layout.push_back(
            Column(columns.Text(0), columns.Text(1), columns.Text(2), columns.Text(3) == "NO"));
    }
    // indkey holds column numbers in index order. WITH ORDINALITY keeps each one's position, so
    // the names come out in that order, joined by commas as in SqliteLayout. The casts turn
    // booleans into 0 or 1 for Int.
    auto indexes = db.Query(
        "SELECT t.relname, ix.indisprimary::int, ix.indisunique::int, "
        "(ix.indpred IS NOT NULL)::int, array_to_string(ARRAY(SELECT a.attname FROM "
        "unnest(ix.indkey) WITH ORDINALITY k(attnum, n) JOIN pg_attribute a ON a.attrelid = "
        "t.oid AND a.attnum = k.attnum ORDER BY k.n), ',') FROM pg_index ix JOIN pg_class t ON "
        "t.oid = ix.indrelid JOIN pg_namespace ns ON ns.oid = t.relnamespace WHERE ns.nspname = "
        "current_schema()");
    while (indexes.Step()) {
        const std::string table = indexes.Text(0), names = indexes.Text(4);
        // A primary key index is unique too, so this flag is looked at first; the text must match
        // what flushKey writes.
        layout.push_back(indexes.Int(1) ? "primary key " + table + "(" + names + ")"
                                        : Index(table, names, indexes.Int(2), indexes.Int(3)));
    }
    return layout;
}

// std::unique drops neighbouring repeats, so the sort has to come first, and Missing needs its
// inputs sorted too. Taking out the `leaveOut` lines afterwards keeps the order; that list itself
// may be in any order.
Layout Sorted(Layout layout, const Layout& leaveOut) {
    std::sort(layout.begin(), layout.end());
    layout.erase(std::unique(layout.begin(), layout.end()), layout.end());
    std::erase_if(layout, [&](const std::string& line) {
        return std::find(leaveOut.begin(), leaveOut.end(), line) != leaveOut.end();
    });
    return layout;
}

// The lines of `a` that `b` lacks; both sorted.
Layout Missing(const Layout& a, const Layout& b) {
    Layout missing;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(missing));
    return missing;
}

TEST(SchemaTest, SqliteAndPostgresReachTheSameTablesColumnsTypesAndIndexes) {
    // Without a cluster there is nothing to compare with, so the test is skipped rather than
    // passed.
    const auto cluster = TestPostgres::Cluster();
    if (!cluster)
        GTEST_SKIP() << "compares with PostgreSQL: runs as postgres.SchemaTest";
    TempDir dir;
    auto sqlite = DatabaseUrl::Sqlite(dir.Path() / "shrine.db").Open();
    TestPostgres postgresDatabase(*cluster);
    auto postgres = DatabaseUrl::Parse(postgresDatabase.Url()).Open();
    Schema::Migrate(*sqlite);
    Schema::Migrate(*postgres);

    // What each database keeps its own way: SQLite counts migrations in user_version and
    // numbers rows itself, where PostgreSQL has a table and an identity column for them.
    const Layout postgresOnly = {
        "table schema_version", "column schema_version.version integer not null",
        "column accounts.rowid integer not null", "index accounts(rowid) unique"};
    const auto sqliteConnection = sqlite->Acquire();
    const auto postgresConnection = postgres->Acquire();
    const Layout inSqlite = Sorted(SqliteLayout(*sqliteConnection), {});
    const Layout inPostgres = Sorted(PostgresLayout(*postgresConnection), postgresOnly);
    // Two empty layouts would compare equal, so this count keeps the test from passing when
    // nothing was read. It counts distinct lines, after Sorted has dropped the repeats.
    EXPECT_GT(inSqlite.size(), 60u) << "the layout was read";
    // A difference in one direction misses what the other side has in addition, so both are
    // checked. On failure the output lists the lines that differ.
    EXPECT_EQ(Missing(inSqlite, inPostgres), Layout{}) << "in SQLite only";
    EXPECT_EQ(Missing(inPostgres, inSqlite), Layout{}) << "in PostgreSQL only";
}

}  // namespace
}  // namespace shrine::test
