/*
 * Reads the settings table into a Settings value, writes single rows back and parses client
 * versions. Load starts from the struct's defaults and overwrites those that have a row, finding
 * the limits through LimitNames. Store changes the database alone; a Settings already loaded keeps
 * its values until Load runs again.
 */
#include "server/Settings.h"

#include <charconv>
#include <ctime>

namespace shrine_server {

Settings Settings::Load(Connection& connection) {
    Settings settings;
    auto stmt = connection.Query("SELECT key, value FROM settings");
    while (stmt.Step()) {
        const std::string key = stmt.Text(0);
        std::string value = stmt.Text(1);
        if (key == "maintenance") {
            settings.maintenance = value == "1";
        } else if (key == "min_version") {
            settings.minVersion = VersionNumber::Parse(value);
        } else if (key == "review_version") {
            settings.reviewVersion = std::move(value);
        } else if (key == "clock_now" && !value.empty()) {
            // An empty value does not get here: it falls to the loop below, matches no limit and
            // leaves the clock unset.
            settings.clockNow = std::stoll(value);
        } else {
            for (const auto& limit : LimitNames()) {
                if (key == limit.key) {
                    // limit.value points to a member of Limits, so a new limit needs a field and a
                    // row in LimitNames but no branch here. std::stoll throws on text that does
                    // not start with a number, which ends the load.
                    settings.limits.*limit.value = std::stoll(value);
                }
            }
        }
    }
    return settings;
}

void Settings::Store(Database& database, const std::string& key, const std::string& value) {
    database.Write([&](Connection& db) {
        db.Query(
              "INSERT INTO settings (key, value) VALUES (?, ?) "
              "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
              key, value)
            .Run();
    });
}

const std::vector<Settings::LimitName>& Settings::LimitNames() {
    static const std::vector<LimitName> names = {
        {"exchange-daily-coins", "exchange_daily_coins", &Limits::exchangeDailyCoins},
        {"record-max", "record_max", &Limits::recordMax},
        {"login-tokens-per-hour", "login_tokens_per_hour", &Limits::loginTokensPerHour},
        {"unused-token-seconds", "unused_token_seconds", &Limits::unusedTokenSeconds},
        {"session-idle-seconds", "session_idle_seconds", &Limits::sessionIdleSeconds},
        {"idempotency-key-seconds", "idempotency_key_seconds", &Limits::idempotencyKeySeconds},
        {"idempotency-keys-per-account", "idempotency_keys_per_account",
         &Limits::idempotencyKeysPerAccount},
        {"record-per-hour", "record_per_hour", &Limits::recordPerHour, 0},
        {"coins-per-hour", "coins_per_hour", &Limits::coinsPerHour, 0},
    };
    return names;
}

int64_t Settings::Now(bool testClock) const {
    if (testClock && clockNow) {
        return *clockNow;
    }
    return static_cast<int64_t>(std::time(nullptr));
}

std::optional<VersionNumber> VersionNumber::Parse(const std::string& text) {
    VersionNumber version;
    const char* cursor = text.data();
    const char* end = text.data() + text.size();
    for (int part = 0; part < 4; ++part) {
        auto [next, error] = std::from_chars(cursor, end, version.parts_[part]);
        // from_chars accepts a minus sign, hence the check for negative parts. In "1." nothing
        // follows the dot, so the second round fails here.
        if (error != std::errc() || next == cursor || version.parts_[part] < 0) {
            return std::nullopt;
        }
        // Parts not given stay 0, so 1.2 equals 1.2.0.
        if (next == end) {
            return version;
        }
        if (*next != '.') {
            return std::nullopt;
        }
        cursor = next + 1;
    }
    // Reached when a dot follows the fourth part, as in 1.2.3.4.5.
    return std::nullopt;
}

}  // namespace shrine_server
