#pragma once
// Jump-game coins on their way to the server's exchange. They stay in the store, with
// the idempotency key they travel under, until the server has answered for them: a
// failed exchange loses nothing, and the coins of the next run join the waiting ones
// under the same key. The server counts the coins sent under one key once, so a reply
// lost after the server applied the exchange does not count them twice.
//
// Two rules keep that true at the edges:
// - A total the server refuses (code 1: more coins than one exchange may carry, or over
//   the day's cap) stays refused under its key. Its coins are dropped, so the next run's
//   coins go under a new key instead of joining a total that can never pass.
// - The server forgets a key a day after it last counted coins under it. Coins waiting
//   under a key older than kKeyLifetimeSeconds may have been counted already, and sent
//   again under a new or forgotten key they would count twice: they are dropped.

#include <cstdint>
#include <string>

#include "api/Commons/Api/ExchangeVoucherApi.h"
#include "engine/core/Task.h"

class ExchangeOutbox {
  public:
    // A day less a margin for the device's clock and the time a reply takes.
    static constexpr int64_t kKeyLifetimeSeconds = 20 * 60 * 60;

    struct Parcel {
        int32_t coin = 0;
        std::string key;
    };

    // A run's coins join the waiting ones and all go through the call component, which
    // shows a failure's dialog and passes the failure on.
    static engine::Task<void> SendWithRun(Commons::Api::ExchangeVoucherApi& api, int32_t coins);
    // The waiting coins alone, with no busy indicator and no dialog: nobody asked for this
    // send. Nothing waiting sends nothing.
    static engine::Task<void> SendWaiting(Commons::BaseApi& hub);

  private:
    // What may still be sent; coins under a key past its lifetime are dropped first.
    static Parcel Waiting();
    static Parcel Add(int32_t coins);
    static void Answered(const Parcel& sent, const Contract::ExchangeVoucherData& reply);
    // A reply that will not change for this key, unlike maintenance, a session to renew
    // or an app to update.
    static bool RefusedForGood(const Contract::ExchangeVoucherData& reply);
    static void Refused(const Parcel& sent);
    // The server has answered for `sent`. Coins that joined after it was sent stay.
    static void Settle(const Parcel& sent);
};
