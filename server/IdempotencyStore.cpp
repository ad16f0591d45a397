#include "server/IdempotencyStore.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>
#include <vector>

#include "server/ApiFailure.h"
#include "server/Secrets.h"

namespace shrine_server {

bool IdempotencyStore::IsWellFormed(std::string_view key) {
    return !key.empty() && key.size() <= kMaxKeyLength &&
           std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      c == '-' || c == '_';
           });
}

const std::string* IdempotencyStore::KeyOf(const Form& form) {
    const std::string* key = form.Find(kField);
    if (key && !IsWellFormed(*key)) {
        throw ApiFailure(kResultDisplay, "malformed idempotency key");
    }
    return key;
}

std::string IdempotencyStore::Fingerprint(const Form& form) {
    static constexpr std::array<std::string_view, 5> kNotContent = {
        "userId", "loginToken", "sessionToken", "version", kField};
    std::vector<std::pair<std::string, std::string>> content;
    for (const auto& field : form.Fields()) {
        if (std::find(kNotContent.begin(), kNotContent.end(), field.first) == kNotContent.end()) {
            content.push_back(field);
        }
    }
    std::sort(content.begin(), content.end());
    // Lengths first, so no two forms run together into the same text.
    std::string text;
    for (const auto& [name, value] : content) {
        text +=
            std::to_string(name.size()) + ':' + name + std::to_string(value.size()) + ':' + value;
    }
    return Secrets::Hash(text);
}

std::optional<IdempotencyStore::Kept> IdempotencyStore::Find(const std::string& scope,
                                                             std::string_view endpoint,
                                                             const std::string& key) {
    db_.TakeTurn("keys:" + scope);
    const int64_t expired = now_ - limits_.idempotencyKeySeconds;
    // Every writer deleting the same expired rows would wait on each other's row locks on
    // PostgreSQL; once a minute per server is enough, since expired keys are never found.
    static std::atomic<int64_t> lastPurge{0};
    int64_t last = lastPurge.load();
    if ((now_ < last || now_ - last >= kPurgeSeconds) &&
        lastPurge.compare_exchange_strong(last, now_)) {
        db_.Query("DELETE FROM idempotency_keys WHERE stored_at <= ?", expired).Run();
    }
    auto row = db_.Query(
        "SELECT fingerprint, reply FROM idempotency_keys "
        "WHERE scope = ? AND endpoint = ? AND key = ? AND stored_at > ?",
        scope, endpoint, key, expired);
    if (!row.Step()) {
        return std::nullopt;
    }
    return Kept{row.Text(0), row.Text(1)};
}

void IdempotencyStore::Keep(const std::string& scope, std::string_view endpoint,
                            const std::string& key, const Kept& kept) {
    db_.Query(
           "INSERT INTO idempotency_keys (scope, endpoint, key, fingerprint, reply, stored_at) "
           "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (scope, endpoint, key) DO UPDATE SET "
           "fingerprint = ?4, reply = ?5, stored_at = ?6",
           scope, endpoint, key, kept.fingerprint, kept.reply, now_)
        .Run();
    // Keys that move nothing cost nothing to send, so a scope keeps only its newest ones:
    // those older than the oldest kept go (none while there are fewer).
    db_.Query(
           "DELETE FROM idempotency_keys WHERE scope = ?1 AND (stored_at, id) < ("
           "SELECT stored_at, id FROM idempotency_keys WHERE scope = ?1 "
           "ORDER BY stored_at DESC, id DESC LIMIT 1 OFFSET ?2)",
           scope, limits_.idempotencyKeysPerAccount - 1)
        .Run();
}

}  // namespace shrine_server
