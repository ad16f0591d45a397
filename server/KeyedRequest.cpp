/*
 * Recognises a repeated request by its key: the constructor looks up what was kept under it, and
 * Keep stores the reply once the request has run. Without a usable key store_ stays empty, and
 * first_ is set only when the key was found; Keep does nothing in either case.
 */
#include "server/KeyedRequest.h"

#include <algorithm>
#include <array>

#include "server/ApiFailure.h"
#include "server/Secrets.h"

namespace shrine_server {

bool KeyedRequest::TakesKeys(std::string_view endpoint) {
    static constexpr std::array<std::string_view, 5> kEndpoints = {
        "login/createUser", "fortune/draw/", "game/record", "prize/apply", "receive/entry"};
    return std::find(kEndpoints.begin(), kEndpoints.end(), endpoint) != kEndpoints.end();
}

KeyedRequest::KeyedRequest(ApiRequest& request, std::string_view endpoint, bool signedIn)
    : endpoint_(endpoint) {
    if (!TakesKeys(endpoint)) {
        return;
    }
    key_ = IdempotencyStore::KeyOf(request.form);
    if (!key_) {
        return;
    }
    // The store refers to the request's connection and the settings' limits, so both must outlive
    // this object.
    store_.emplace(request.connection, request.state.settings.limits, request.now);
    scope_ = signedIn
                 ? IdempotencyStore::AccountScope(request.accountId)
                 : IdempotencyStore::SignUpScope(Secrets::Hash(request.form.Text("loginToken")));
    fingerprint_ = IdempotencyStore::Fingerprint(request.form);
    first_ = store_->Find(scope_, endpoint_, *key_);
    if (first_ && first_->fingerprint != fingerprint_) {
        throw ApiFailure(kResultDisplay, "idempotency key already used for another request");
    }
}

void KeyedRequest::Keep(const std::string& args) {
    if (!store_ || first_) {
        return;
    }
    // A sign-up's name error and a claim's error code are refusals that changed nothing:
    // the game may send the key again with what it corrected.
    const Json reply = Json::parse(args);
    // A reply with neither field, or with 0 in them, is kept; {"errorCode": 2} is not.
    for (const char* error : {"error", "errorCode"}) {
        if (reply.contains(error) && reply[error] != 0) {
            return;
        }
    }
    store_->Keep(scope_, endpoint_, *key_, {fingerprint_, args});
}

}  // namespace shrine_server
