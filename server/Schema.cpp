/*
 * Brings a database's layout up to date by running numbered SQL scripts in order. There is one
 * list per database kind, and a script's position gives its version: the one at index 0 makes
 * version 1. MigrateTo reads the stored version and runs the scripts between it and the target;
 * Migrate aims for the end of the list. The reading, the scripts and the version updates share one
 * write transaction, so version and layout move together. The server runs this at start before it
 * loads its settings, whose table the first script creates.
 */
#include "server/Schema.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace shrine_server {

namespace {

// Any number that no other user of the database takes as an advisory lock.
constexpr int64_t kMigrationLock = 0x5348524e;  // "SHRN"

}  // namespace

// Add changes as a new entry at the end. A database stores just the number of scripts it has run,
// so editing or reordering an earlier entry reaches new databases but not those already past it.
// Each script builds on what the earlier ones left: the third drops three triggers of the second
// before it makes new ones under the same names, and the sixth copies exchange_keys into
// idempotency_keys before it drops that table. The seventh fills record_counts from the existing
// accounts because its triggers see only later changes.
const std::vector<std::string>& Schema::SqliteMigrations() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid. The record_counts triggers keep one row per best that some account holds. If the only
    // player at 10 improves to 12, the row for 10 falls to 0 and is deleted, and the row for 12 is
    // inserted with 1 or raised by 1. IS NOT in record_recounted compares nulls too, so a first
    // record counts as a change; its two statements on OLD.best then match no row. WHERE NEW.best
    // IS NOT NULL keeps a cleared record from being counted.
    static const std::vector<std::string> migrations = {
        // 1: accounts, tokens, the game's counters, prizes, news, admin settings.
        R"sql(
        CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
        INSERT INTO settings (key, value) VALUES
            ('maintenance', '0'), ('min_version', '1.0.0'), ('review_version', '0.0.0'),
            ('clock_now', ''), ('seeded', '0');
        CREATE TABLE login_tokens (
            hash TEXT PRIMARY KEY,
            created_at INTEGER NOT NULL,
            account_id TEXT UNIQUE);
        CREATE TABLE accounts (
            id TEXT PRIMARY KEY,
            name TEXT NOT NULL UNIQUE,
            login_hash TEXT NOT NULL UNIQUE,
            session_hash TEXT,
            coins INTEGER NOT NULL DEFAULT 0 CHECK (coins >= 0),
            tickets INTEGER NOT NULL DEFAULT 0 CHECK (tickets >= 0),
            points INTEGER NOT NULL DEFAULT 0 CHECK (points >= 0),
            best INTEGER,
            best_at INTEGER,
            created_at INTEGER NOT NULL);
        CREATE INDEX accounts_by_record ON accounts (best DESC, best_at) WHERE best IS NOT NULL;
        CREATE TABLE draws (
            id INTEGER PRIMARY KEY,
            account_id TEXT NOT NULL REFERENCES accounts(id),
            fortune_id INTEGER NOT NULL,
            points INTEGER NOT NULL,
            drawn_at INTEGER NOT NULL);
        CREATE INDEX draws_by_account ON draws (account_id, drawn_at);
        CREATE TABLE prizes (
            id INTEGER PRIMARY KEY,
            week_start INTEGER NOT NULL,
            name TEXT NOT NULL,
            price INTEGER NOT NULL CHECK (price > 0),
            winners INTEGER NOT NULL DEFAULT 1 CHECK (winners > 0),
            drawn_at INTEGER);
        CREATE INDEX prizes_by_week ON prizes (week_start);
        CREATE INDEX prizes_undrawn ON prizes (week_start) WHERE drawn_at IS NULL;
        CREATE TABLE entries (
            prize_id INTEGER NOT NULL REFERENCES prizes(id),
            account_id TEXT NOT NULL REFERENCES accounts(id),
            units INTEGER NOT NULL CHECK (units > 0),
            winner INTEGER NOT NULL DEFAULT 0,
            mail TEXT,
            claimed_at INTEGER,
            PRIMARY KEY (prize_id, account_id));
        CREATE INDEX entries_by_account ON entries (account_id);
        CREATE TABLE news (
            id INTEGER PRIMARY KEY,
            account_id TEXT REFERENCES accounts(id),
            title TEXT NOT NULL,
            text TEXT NOT NULL,
            created_at INTEGER NOT NULL);
        CREATE INDEX news_by_account ON news (account_id, created_at);
        CREATE TABLE faults (
            endpoint TEXT PRIMARY KEY,
            kind TEXT NOT NULL,
            value INTEGER NOT NULL,
            remaining INTEGER);
        CREATE TABLE ng_words (word TEXT PRIMARY KEY);
        INSERT INTO ng_words (word) VALUES
            ('admin'), ('root'), ('fuck'), ('shit'), ('bitch'), ('運営'), ('公式'),
            ('死ね'), ('殺す'), ('うんこ'), ('ちんこ'), ('まんこ'), ('バカ'), ('アホ');
        )sql",
        // 2: a change counter for what the server keeps in memory. Triggers move it in the
        // same transaction as the change, whoever writes: this server or the admin command.
        R"sql(
        CREATE TABLE changes (id INTEGER PRIMARY KEY CHECK (id = 1), generation INTEGER NOT NULL);
        INSERT INTO changes (id, generation) VALUES (1, 0);
        CREATE TRIGGER settings_added AFTER INSERT ON settings
            BEGIN UPDATE changes SET generation = generation + 1; END;
        CREATE TRIGGER settings_changed AFTER UPDATE ON settings
            BEGIN UPDATE changes SET generation = generation + 1; END;
        CREATE TRIGGER settings_removed AFTER DELETE ON settings
            BEGIN UPDATE changes SET generation = generation + 1; END;
        CREATE TRIGGER faults_added AFTER INSERT ON faults
            BEGIN UPDATE changes SET generation = generation + 1; END;
        CREATE TRIGGER faults_changed AFTER UPDATE ON faults
            BEGIN UPDATE changes SET generation = generation + 1; END;
        CREATE TRIGGER faults_removed AFTER DELETE ON faults
            BEGIN UPDATE changes SET generation = generation + 1; END;
        CREATE TRIGGER prizes_added AFTER INSERT ON prizes
            BEGIN UPDATE changes SET generation = generation + 1; END;
        CREATE TRIGGER prizes_changed AFTER UPDATE OF week_start, drawn_at ON prizes
            BEGIN UPDATE changes SET generation = generation + 1; END;
        CREATE TRIGGER prizes_removed AFTER DELETE ON prizes
            BEGIN UPDATE changes SET generation = generation + 1; END;
        CREATE TRIGGER ranked_added AFTER INSERT ON accounts WHEN NEW.best IS NOT NULL
            BEGIN UPDATE changes SET generation = generation + 1; END;
        CREATE TRIGGER ranked_changed AFTER UPDATE OF name, best, best_at ON accounts
            BEGIN UPDATE changes SET generation = generation + 1; END;
        CREATE TRIGGER ranked_removed AFTER DELETE ON accounts WHEN OLD.best IS NOT NULL
            BEGIN UPDATE changes SET generation = generation + 1; END;
        )sql",
        // 3: the ranking gets a counter of its own, so a new record leaves the settings be.
        R"sql(
        ALTER TABLE changes ADD COLUMN ranking INTEGER NOT NULL DEFAULT 0;
        DROP TRIGGER ranked_added;
        DROP TRIGGER ranked_changed;
        DROP TRIGGER ranked_removed;
        CREATE TRIGGER ranked_added AFTER INSERT ON accounts WHEN NEW.best IS NOT NULL
            BEGIN UPDATE changes SET ranking = ranking + 1; END;
        CREATE TRIGGER ranked_changed AFTER UPDATE OF name, best, best_at ON accounts
            BEGIN UPDATE changes SET ranking = ranking + 1; END;
        CREATE TRIGGER ranked_removed AFTER DELETE ON accounts WHEN OLD.best IS NOT NULL
            BEGIN UPDATE changes SET ranking = ranking + 1; END;
        )sql",
        // 4: the exchange keys of the last day, so a retried exchange counts its coins once.
        R"sql(
        CREATE TABLE exchange_keys (
            account_id TEXT NOT NULL REFERENCES accounts(id),
            key TEXT NOT NULL,
            coins INTEGER NOT NULL CHECK (coins >= 0),
            reply_coin INTEGER NOT NULL,
            reply_ticket INTEGER NOT NULL,
            applied_at INTEGER NOT NULL,
            PRIMARY KEY (account_id, key));
        CREATE INDEX exchange_keys_by_time ON exchange_keys (applied_at);
        )sql",
        // 5: what the limits against abuse count: coins exchanged today, the client a login
        // token went to (a hash of its address), when a session was last used.
        R"sql(
        ALTER TABLE accounts ADD COLUMN exchange_day INTEGER NOT NULL DEFAULT 0;
        ALTER TABLE accounts ADD COLUMN exchange_coins INTEGER NOT NULL DEFAULT 0;
        ALTER TABLE accounts ADD COLUMN session_used_at INTEGER;
        UPDATE accounts SET session_used_at = CAST(strftime('%s', 'now') AS INTEGER)
            WHERE session_hash IS NOT NULL;
        ALTER TABLE login_tokens ADD COLUMN client_hash TEXT;
        CREATE INDEX login_tokens_by_client ON login_tokens (client_hash, created_at);
        CREATE INDEX login_tokens_unused ON login_tokens (created_at) WHERE account_id IS NULL;
        )sql",
        // 6: idempotency keys of every value-moving endpoint (the exchange's move in), the
        // ledger of every counter change (opened with today's balances), and each lottery
        // draw's seed and entries, so it can be drawn again and compared.
        R"sql(
        CREATE TABLE idempotency_keys (
            id INTEGER PRIMARY KEY,
            scope TEXT NOT NULL,
            endpoint TEXT NOT NULL,
            key TEXT NOT NULL,
            fingerprint TEXT NOT NULL,
            reply TEXT NOT NULL,
            stored_at INTEGER NOT NULL,
            UNIQUE (scope, endpoint, key));
        CREATE INDEX idempotency_keys_by_scope ON idempotency_keys (scope, stored_at, id);
        CREATE INDEX idempotency_keys_by_time ON idempotency_keys (stored_at);
        INSERT INTO idempotency_keys (scope, endpoint, key, fingerprint, reply, stored_at)
            SELECT 'account:' || account_id, 'fortune/exchange', key, CAST(coins AS TEXT),
                '{"coin":' || reply_coin || ',"ticket":' || reply_ticket ||
                    ',"version":"0.0.0","mainteFlg":false}',
                applied_at
            FROM exchange_keys;
        DROP TABLE exchange_keys;
        CREATE TABLE ledger (
            id INTEGER PRIMARY KEY,
            account_id TEXT NOT NULL REFERENCES accounts(id),
            points INTEGER NOT NULL,
            tickets INTEGER NOT NULL,
            coins INTEGER NOT NULL,
            reason TEXT NOT NULL,
            request_key TEXT,
            instance TEXT NOT NULL,
            created_at INTEGER NOT NULL);
        CREATE INDEX ledger_by_account ON ledger (account_id, id);
        INSERT INTO ledger (account_id, points, tickets, coins, reason, instance, created_at)
            SELECT id, points, tickets, coins, 'opening', 'migration',
                CAST(strftime('%s', 'now') AS INTEGER)
            FROM accounts WHERE points <> 0 OR tickets <> 0 OR coins <> 0;
        CREATE TABLE lottery_draws (
            prize_id INTEGER PRIMARY KEY REFERENCES prizes(id),
            seed TEXT NOT NULL,
            entrants TEXT NOT NULL,
            winners TEXT NOT NULL,
            instance TEXT NOT NULL,
            drawn_at INTEGER NOT NULL);
        )sql",
        // 7: what a name looks like (NameRules::Key, filled in by the server at start for
        // older accounts), so that a look-alike counts as taken; the players per record,
        // kept by triggers, so a rank is a sum over records instead of a count over players;
        // when the coins and the record a player claims began to be earned.
        R"sql(
        ALTER TABLE accounts ADD COLUMN name_key TEXT;
        ALTER TABLE accounts ADD COLUMN name_capitals_key TEXT;
        CREATE INDEX accounts_by_name_key ON accounts (name_key);
        CREATE INDEX accounts_by_name_capitals_key ON accounts (name_capitals_key);
        ALTER TABLE accounts ADD COLUMN coins_earned_from INTEGER;
        ALTER TABLE accounts ADD COLUMN record_earned_from INTEGER;
        CREATE TABLE record_counts (best INTEGER PRIMARY KEY, players INTEGER NOT NULL);
        INSERT INTO record_counts (best, players)
            SELECT best, COUNT(*) FROM accounts WHERE best IS NOT NULL GROUP BY best;
        CREATE TRIGGER record_counted AFTER INSERT ON accounts WHEN NEW.best IS NOT NULL
            BEGIN
                INSERT INTO record_counts (best, players) VALUES (NEW.best, 1)
                    ON CONFLICT (best) DO UPDATE SET players = players + 1;
            END;
        CREATE TRIGGER record_recounted AFTER UPDATE OF best ON accounts
            WHEN OLD.best IS NOT NEW.best
            BEGIN
                UPDATE record_counts SET players = players - 1 WHERE best = OLD.best;
                DELETE FROM record_counts WHERE best = OLD.best AND players = 0;
                INSERT INTO record_counts (best, players)
                    SELECT NEW.best, 1 WHERE NEW.best IS NOT NULL
                    ON CONFLICT (best) DO UPDATE SET players = players + 1;
            END;
        CREATE TRIGGER record_uncounted AFTER DELETE ON accounts WHEN OLD.best IS NOT NULL
            BEGIN
                UPDATE record_counts SET players = players - 1 WHERE best = OLD.best;
                DELETE FROM record_counts WHERE best = OLD.best AND players = 0;
            END;
        )sql",
    };
    return migrations;
}

// The version is the length of the list, so adding a script raises it with no constant to change.
// The seven SQLite scripts give 7. Each kind counts its own list.
int Schema::Latest(DatabaseKind kind) {
    return static_cast<int>(
        (kind == DatabaseKind::Postgres ? PostgresMigrations() : SqliteMigrations()).size());
}

// Takes the target from the same list that MigrateTo will pick, so it is in range. A database
// already at that version runs no script.
void Schema::Migrate(Database& database) {
    MigrateTo(database, Latest(database.Kind()));
}

// Moves forward only. From version 5 with target 7 it runs the scripts at index 5 and 6 and stores
// 6, then 7. A target at or below the stored version runs nothing, so this cannot take a database
// back to an older layout. Target 0 is accepted and applies no script, though on PostgreSQL the
// schema_version table is still created.
void Schema::MigrateTo(Database& database, int target) {
    const bool postgres = database.Kind() == DatabaseKind::Postgres;
    const auto& migrations = postgres ? PostgresMigrations() : SqliteMigrations();
    const int latest = static_cast<int>(migrations.size());
    // Checked before the transaction opens, so a bad target touches nothing. The upper bound also
    // keeps the loop's index inside the list: with target 7 the last one read is 6.
    if (target < 0 || target > latest) {
        throw std::invalid_argument("no schema version " + std::to_string(target));
    }
    // One transaction: a failed upgrade leaves the previous version intact.
    database.Write([&](Connection& db) {
        // The lock has to come before the version is read: an instance that read it first and then
        // waited would run scripts another one had just applied. It is released when the
        // transaction ends, so no path needs an unlock. SQLite skips this block because its
        // version number is part of the database file.
        if (postgres) {
            // Instances started together migrate one after the other.
            db.Query("SELECT pg_advisory_xact_lock(?)", kMigrationLock).Run();
            // This runs on every start, hence IF NOT EXISTS. A new table has no row, which the
            // read below takes as version 0.
            db.Execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        }
        int version = 0;
        {
            auto stmt = db.Query(postgres ? "SELECT MAX(version) FROM schema_version"
                                          : "PRAGMA user_version");
            if (stmt.Step() && !stmt.IsNull(0)) {
                version = static_cast<int>(stmt.Int(0));
            }
        }
        // Compares with latest, not target: a version above the target but within the list is left
        // alone, while one beyond the list means a layout these scripts do not know. With seven
        // scripts, a database at version 8 stops here before any script has run.
        if (version > latest) {
            throw DatabaseError("database " + database.Where() + " has schema version " +
                                std::to_string(version) + ", newer than this server's " +
                                std::to_string(latest));
        }
        // version is both the version reached so far and the index of the next script, so it may
        // grow only after that script has run and its number is stored.
        for (; version < target; ++version) {
            db.Execute(migrations[static_cast<size_t>(version)]);
            if (postgres) {
                // Deleting first keeps the table at one row. The number stored is version + 1
                // because the script at index version has just run; as an int it needs no quoting
                // in the text.
                db.Execute("DELETE FROM schema_version; INSERT INTO schema_version VALUES (" +
                           std::to_string(version + 1) + ")");
            } else {
                db.Execute("PRAGMA user_version = " + std::to_string(version + 1));
            }
        }
    });
}

}  // namespace shrine_server
