// Upgrading databases made by older servers, on the database the suite runs on: a database at
// each older version, holding the rows that version could hold, is migrated to the latest, and
// a server started on it serves them. And the one migration that moves rows between tables:
// the exchange keys of the last day move into the idempotency store, and the ledger opens with
// every balance.

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "ServerSuite.h"
#include "server/DatabaseUrl.h"
#include "server/JapanWeek.h"
#include "server/Json.h"
#include "server/Ledger.h"
#include "server/Schema.h"
#include "server/Secrets.h"
#include "server/ShrineServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPostgres.h"

namespace shrine::test {
namespace {

using shrine_server::Connection;
using shrine_server::Database;
using shrine_server::DatabaseUrl;
using shrine_server::Schema;

class MigrationTest : public testing::Test {
  protected:
    // The URL of a fresh, empty database of the kind the suite runs on.
    DatabaseUrl FreshDatabase() {
        if (const auto cluster = TestPostgres::Cluster()) {
            postgres_.push_back(std::make_unique<TestPostgres>(*cluster));
            return DatabaseUrl::Parse(postgres_.back()->Url());
        }
        return DatabaseUrl::Sqlite(folder_.File("shrine" + std::to_string(++files_) + ".db"));
    }
    static int Latest() {
        return Schema::Latest(TestPostgres::Cluster() ? shrine_server::DatabaseKind::Postgres
                                                      : shrine_server::DatabaseKind::Sqlite);
    }

  private:
    TempDir folder_;
    int files_ = 0;
    std::vector<std::unique_ptr<TestPostgres>> postgres_;
};

// A player of the first days: an account with counters and a record, the login token that
// made it, a fortune drawn, an entry for this week's prize and news of their own. These
// columns are in every version; a version with the ledger has the counters' changes in it.
void AddOldPlayer(Database& database, int64_t now, bool withLedger) {
    database.Write([&](Connection& db) {
        db.Query("UPDATE settings SET value = '1' WHERE key = 'seeded'").Run();
        db.Query(
              "INSERT INTO accounts (id, name, login_hash, session_hash, coins, tickets, points, "
              "best, best_at, created_at) VALUES ('veteran', '古参の参拝者', ?, ?, 7, 2, 30, "
              "120, ?, ?)",
              shrine_server::Secrets::Hash("veteran-login"),
              shrine_server::Secrets::Hash("veteran-session"), now - 3600, now - 86400)
            .Run();
        if (withLedger) {
            db.Query(
                  "INSERT INTO ledger (account_id, points, tickets, coins, reason, instance, "
                  "created_at) VALUES ('veteran', 30, 2, 7, 'grant', 'old', ?)",
                  now - 3600)
                .Run();
        }
        db.Query("INSERT INTO login_tokens (hash, created_at, account_id) VALUES (?, ?, 'veteran')",
                 shrine_server::Secrets::Hash("veteran-login"), now - 86400)
            .Run();
        db.Query(
              "INSERT INTO draws (account_id, fortune_id, points, drawn_at) "
              "VALUES ('veteran', 3, 5, ?)",
              now - 7200)
            .Run();
        db.Query("INSERT INTO prizes (id, week_start, name, price) VALUES (40, ?, '昔の景品', 5)",
                 shrine_server::JapanWeek::Start(now))
            .Run();
        db.Query("INSERT INTO entries (prize_id, account_id, units) VALUES (40, 'veteran', 4)")
            .Run();
        db.Query(
              "INSERT INTO news (account_id, title, text, created_at) "
              "VALUES ('veteran', '古参へのお知らせ', '本文', ?)",
              now - 600)
            .Run();
    });
}

// The shrine-server's own start on that database: it migrates, then serves.
class ServerOn {
  public:
    explicit ServerOn(const DatabaseUrl& url) {
        shrine_server::ServerOptions options;
        options.dataDir = dataDir_.Path();
        options.port = 0;
        options.testClock = true;
        options.database = url;
        server_ = std::make_unique<shrine_server::ShrineServer>(options);
        client_ = std::make_unique<HttpClient>(server_->Start(), dataDir_.Path() / "ca.pem");
    }
    Json Post(const std::string& endpoint, const Fields& fields) {
        const HttpResult result =
            client_->Send("POST", "/api/" + endpoint, HttpClient::Encode(fields));
        EXPECT_EQ(result.status, 200) << endpoint << ": " << result.body;
        return result.status == 200 ? Json::parse(result.body) : Json();
    }

  private:
    TempDir dataDir_;
    std::unique_ptr<shrine_server::ShrineServer> server_;
    std::unique_ptr<HttpClient> client_;
};

TEST_F(MigrationTest, APlayerOfEveryOlderVersionLogsInAndKeepsEverythingAfterTheUpgrade) {
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    for (int version = 1; version < Latest(); ++version) {
        SCOPED_TRACE("from version " + std::to_string(version));
        const DatabaseUrl url = FreshDatabase();
        {
            auto database = url.Open();
            Schema::MigrateTo(*database, version);
            // The ledger came with SQLite's sixth version, PostgreSQL's second.
            AddOldPlayer(*database, now, version >= (TestPostgres::Cluster() ? 2 : 6));
        }
        ServerOn server(url);

        const Json login = server.Post(
            "login/authentication",
            {{"loginToken", "veteran-login"}, {"userId", "veteran"}, {"version", "1.0.0"}});
        ASSERT_EQ(login["code"], 0) << login.dump();
        EXPECT_EQ(login["args"]["ticket"], 2);
        const Fields session = {{"userId", "veteran"},
                                {"loginToken", "veteran-login"},
                                {"sessionToken", login["args"]["sessionToken"]},
                                {"version", "1.0.0"}};

        const Json prizes = server.Post("prize/list", session);
        EXPECT_EQ(prizes["args"]["omikujiPoint"], 30);
        ASSERT_EQ(prizes["args"]["prizeList"].size(), 1u) << prizes.dump();
        EXPECT_EQ(prizes["args"]["prizeList"][0]["prizeName"], "昔の景品");
        EXPECT_EQ(prizes["args"]["prizeList"][0]["unit"], 4);

        const Json ranking = server.Post("game/ranking", session);
        ASSERT_FALSE(ranking["args"]["topRanking"].empty()) << ranking.dump();
        EXPECT_EQ(ranking["args"]["topRanking"][0]["name"], "古参の参拝者");
        EXPECT_EQ(ranking["args"]["topRanking"][0]["record"], 120);

        const Json news = server.Post("news/list", session);
        EXPECT_NE(news["args"]["userNewsList"].dump().find("古参へのお知らせ"), std::string::npos)
            << news.dump();

        // Spending after the upgrade goes through the ledger the upgrade opened.
        Fields application = session;
        application.insert(application.end(), {{"prizeId", "40"}, {"unit", "2"}});
        const Json applied = server.Post("prize/apply", application);
        EXPECT_EQ(applied["code"], 0) << applied.dump();
        EXPECT_EQ(applied["args"]["omikujiPoint"], 20);
        auto database = url.Open();
        auto connection = database->Acquire();
        EXPECT_EQ(shrine_server::Ledger::Sum(*connection, "veteran"),
                  (shrine_server::Ledger::Change{20, 2, 7}));
    }
}

TEST_F(MigrationTest, ExchangeKeysMoveIntoTheStoreAndTheLedgerOpensWithTheBalances) {
    auto database = FreshDatabase().Open();
    // The version before the idempotency store: the exchange kept keys of its own.
    Schema::MigrateTo(*database, TestPostgres::Cluster() ? 1 : 5);
    database->Write([&](Connection& db) {
        db.Query(
              "INSERT INTO accounts (id, name, login_hash, coins, tickets, points, created_at) "
              "VALUES ('rich', 'rich', 'h1', 7, 2, 30, 0), ('poor', 'poor', 'h2', 0, 0, 0, 0)")
            .Run();
        db.Query("INSERT INTO exchange_keys VALUES ('rich', 'run-a', 12, 7, 2, 1000)").Run();
    });
    Schema::Migrate(*database);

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

// A database a newer server already upgraded: this one does not guess at its layout.
TEST_F(MigrationTest, ADatabaseOfANewerServerIsRefusedAndLeftAsItIs) {
    auto database = FreshDatabase().Open();
    Schema::Migrate(*database);
    const std::string newer = std::to_string(Latest() + 1);
    database->Write([&](Connection& db) {
        db.Execute(TestPostgres::Cluster() ? "UPDATE schema_version SET version = " + newer
                                           : "PRAGMA user_version = " + newer);
    });
    try {
        Schema::Migrate(*database);
        FAIL() << "migrated";
    } catch (const shrine_server::DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("has schema version " + newer), std::string::npos)
            << error.what();
    }
    auto connection = database->Acquire();
    auto version = connection->Query(TestPostgres::Cluster() ? "SELECT version FROM schema_version"
                                                             : "PRAGMA user_version");
    ASSERT_TRUE(version.Step());
    EXPECT_EQ(version.Int(0), Latest() + 1);
}

}  // namespace
}  // namespace shrine::test
