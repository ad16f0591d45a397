#pragma once
// A request to a value-moving endpoint that came with an idempotency key: a repeat of the
// same request hears the first one's reply and changes nothing; the same key with other
// content is refused with result code 1. The exchange is not one of them: its key counts a
// running total of coins, which FortuneService keeps in the same store.

#include <optional>
#include <string>
#include <string_view>

#include "server/ApiRequest.h"
#include "server/IdempotencyStore.h"

namespace shrine_server {

class KeyedRequest {
  public:
    // Looks the key up (for an endpoint that takes keys, when the form has one). A
    // session request's keys are its account's; a sign-up's are its login token's.
    KeyedRequest(ApiRequest& request, std::string_view endpoint, bool signedIn);

    // The reply a repeat hears, null when the request is to run.
    const std::string* FirstReply() const { return first_ ? &first_->reply : nullptr; }
    // Keeps the reply's args under the key, unless the reply says it changed nothing or the
    // request was a repeat.
    void Keep(const std::string& args);

  private:
    static bool TakesKeys(std::string_view endpoint);

    std::string_view endpoint_;
    const std::string* key_ = nullptr;
    std::optional<IdempotencyStore> store_;
    std::string scope_;
    std::string fingerprint_;
    std::optional<IdempotencyStore::Kept> first_;
};

}  // namespace shrine_server
