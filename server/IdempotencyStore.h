#pragma once
// The idempotency keys a game sent with its value-moving requests: per scope (an account,
// or for a sign-up its login token) and endpoint, each key with a fingerprint of what the
// request asked and the reply it was answered. A lost reply makes the game send the same
// request again, and the repeat must hear that reply instead of moving anything twice.
// Everything here runs inside the writer's transaction of the request it serves, so a key
// is kept exactly when the change it answers for is.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/Database.h"
#include "server/Form.h"
#include "server/Settings.h"

namespace shrine_server {

class IdempotencyStore {
  public:
    static constexpr size_t kMaxKeyLength = 64;
    static constexpr std::string_view kField = "idempotencyKey";
    // How often a server deletes the expired keys of every scope.
    static constexpr int64_t kPurgeSeconds = 60;

    struct Kept {
        std::string fingerprint;
        std::string reply;  // the reply's args, as sent
    };

    IdempotencyStore(Connection& db, const Settings::Limits& limits, int64_t now)
        : db_(db), limits_(limits), now_(now) {}

    // Whose keys: a signed-in account's, or a sign-up's by its login token.
    static std::string AccountScope(const std::string& accountId) { return "account:" + accountId; }
    static std::string SignUpScope(const std::string& loginTokenHash) {
        return "login:" + loginTokenHash;
    }

    // 1 to 64 characters of letters, digits, '-' and '_'.
    static bool IsWellFormed(std::string_view key);
    // The form's key, null without one; refuses a malformed one with result code 1.
    static const std::string* KeyOf(const Form& form);
    // What the request asks for: its fields but the session fields, the version and the
    // key, in any order.
    static std::string Fingerprint(const Form& form);

    // Takes the scope's turn first, so a repeat racing its first try on another server
    // waits for it and then finds its key; an expired key is not found, and every
    // kPurgeSeconds the expired keys of all scopes are deleted on the way.
    std::optional<Kept> Find(const std::string& scope, std::string_view endpoint,
                             const std::string& key);
    // Keeps (or replaces) a key, then drops the scope's oldest keys beyond the limit.
    void Keep(const std::string& scope, std::string_view endpoint, const std::string& key,
              const Kept& kept);

  private:
    Connection& db_;
    const Settings::Limits& limits_;
    int64_t now_;
};

}  // namespace shrine_server
