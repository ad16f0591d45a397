// Upgrading a database made before the idempotency store and the ledger: the exchange keys
// of the last day move into the store, and the ledger opens with every balance, on the
// database the suite runs on.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "server/DatabaseUrl.h"
#include "server/Json.h"
#include "server/Ledger.h"
#include "server/Schema.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPostgres.h"

namespace shrine::test {
namespace {

using shrine_server::Connection;

TEST(MigrationTest, ExchangeKeysMoveIntoTheStoreAndTheLedgerOpensWithTheBalances) {
    TempDir folder;
    std::unique_ptr<TestPostgres> postgres;
    if (const auto cluster = TestPostgres::Cluster()) {
        postgres = std::make_unique<TestPostgres>(*cluster);
    }
    const auto url = postgres ? shrine_server::DatabaseUrl::Parse(postgres->Url())
                              : shrine_server::DatabaseUrl::Sqlite(folder.File("old.db"));
    auto database = url.Open();
    // The layout before: the exchange's own keys.
    shrine_server::Schema::MigrateTo(*database, postgres ? 1 : 5);
    database->Write([&](Connection& db) {
        db.Query(
              "INSERT INTO accounts (id, name, login_hash, coins, tickets, points, created_at) "
              "VALUES ('rich', 'rich', 'h1', 7, 2, 30, 0), ('poor', 'poor', 'h2', 0, 0, 0, 0)")
            .Run();
        db.Query("INSERT INTO exchange_keys VALUES ('rich', 'run-a', 12, 7, 2, 1000)").Run();
    });
    shrine_server::Schema::Migrate(*database);

    auto connection = database->Acquire();
    {
        auto key = connection->Query(
            "SELECT scope, endpoint, key, fingerprint, reply, stored_at FROM idempotency_keys");
        ASSERT_TRUE(key.Step());
        EXPECT_EQ(key.Text(0), "account:rich");
        EXPECT_EQ(key.Text(1), "fortune/exchange");
        EXPECT_EQ(key.Text(2), "run-a");
        EXPECT_EQ(key.Text(3), "12");
        EXPECT_EQ(shrine_server::Json::parse(key.Text(4)).dump(),
                  R"({"coin":7,"ticket":2,"version":"0.0.0","mainteFlg":false})");
        EXPECT_EQ(key.Int(5), 1000);
        EXPECT_FALSE(key.Step());
    }
    EXPECT_EQ(shrine_server::Ledger::Sum(*connection, "rich"),
              (shrine_server::Ledger::Change{30, 2, 7}));
    auto rows = connection->Query("SELECT COUNT(*) FROM ledger WHERE account_id = 'poor'");
    rows.Step();
    EXPECT_EQ(rows.Int(0), 0);
}

}  // namespace
}  // namespace shrine::test
