#pragma once
// What the admin command can change while the server runs. The server keeps it in its
// StateCache, reloaded whenever the database's change counter moves, so a change made by
// another process applies to the next request.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/Database.h"

namespace shrine_server {

// Dotted client versions ("1.0.0"), compared part by part as numbers.
class VersionNumber {
  public:
    // Empty when the text is not one to four dot-separated numbers.
    static std::optional<VersionNumber> Parse(const std::string& text);
    auto operator<=>(const VersionNumber&) const = default;

  private:
    int parts_[4] = {0, 0, 0, 0};
};

struct Settings {
    bool maintenance = false;
    // Parsed once per load rather than per request; empty when the stored text is not a
    // version, which checks nothing.
    std::optional<VersionNumber> minVersion = VersionNumber::Parse("1.0.0");
    std::string reviewVersion = "0.0.0";
    // A frozen clock for tests; honoured only by a server started with --test-clock.
    std::optional<int64_t> clockNow;

    // Limits against abuse, in the units their names say.
    struct Limits {
        // Coins one account may exchange per Japan day: a day of eager play.
        int64_t exchangeDailyCoins = 2000;
        // The best jump-game distance that is still believable: hours of play.
        int64_t recordMax = 10000;
        // New login tokens one client address may get per hour.
        int64_t loginTokensPerHour = 20;
        // A login token no account was made with is forgotten after this.
        int64_t unusedTokenSeconds = 86400;
        // A session unused for this long ends; the game logs in again.
        int64_t sessionIdleSeconds = 30 * 86400;
        // How long a repeat of a value-moving request still hears its first reply.
        int64_t idempotencyKeySeconds = 86400;
        // The newest idempotency keys an account (or a sign-up) keeps; older ones go first.
        int64_t idempotencyKeysPerAccount = 1000;
        // What play can earn per hour at most, since the last accepted claim (or the first
        // login): the jump game passes a pair of obstacles every 1.5 s, one point of
        // distance each, and a development build puts six coins on every five pairs. 0: no
        // such check.
        int64_t recordPerHour = 2400;
        int64_t coinsPerHour = 2880;
    };
    Limits limits;

    // The names the admin command knows them by, with their settings keys.
    struct LimitName {
        const char* name;
        const char* key;
        int64_t Limits::*value;
        // The least value the admin command takes: 0 where 0 turns the check off.
        int64_t least = 1;
    };
    static const std::vector<LimitName>& LimitNames();

    static Settings Load(Connection& connection);
    static void Store(Database& database, const std::string& key, const std::string& value);
    // The server's idea of now, in Unix seconds.
    int64_t Now(bool testClock) const;
};

}  // namespace shrine_server
