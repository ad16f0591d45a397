/*
 * Keeps unsent coins in the store as an amount, a key and the time the key was made, and carries
 * them through one exchange. Both senders take a Parcel, a snapshot of amount and key, and hold it
 * while they await the reply. They then end in Answered or Refused, or leave the store as it is
 * for a later try. The store may change during the await, so Settle compares it with the snapshot
 * before clearing.
 */
#include "games/ExchangeOutbox.h"

#include <charconv>
#include <exception>

#include "api/Defines.h"
#include "api/IdempotencyKey.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "shell/store/PrefKeys.h"

namespace {

// Leaves the save to the caller, so Answered can put the cleared parcel and the new balances under
// one save.
void Clear() {
    PrefKeys::Write(PrefKeys::PendingExchangeCoin, 0);
    PrefKeys::Write(PrefKeys::PendingExchangeKey, "");
    PrefKeys::Write(PrefKeys::PendingExchangeSince, "");
}

// An unreadable time counts as too old: the rule that keeps coins from counting twice wins.
bool Expired(const std::string& since) {
    int64_t made = 0;
    const auto [end, error] = std::from_chars(since.data(), since.data() + since.size(), made);
    // The end check also rejects a number with text after it: from_chars alone would read "170x"
    // as 170.
    if (error != std::errc() || end != since.data() + since.size())
        return true;
    // With a lifetime of 72000 seconds, ages of 72000 and -3600 still pass, 72001 and -72001 do
    // not.
    const int64_t age = engine::Clock::UtcEpochSeconds() - made;
    // A clock set back by more than the lifetime cannot tell the key's age either.
    return age > ExchangeOutbox::kKeyLifetimeSeconds || age < -ExchangeOutbox::kKeyLifetimeSeconds;
}

}  // namespace

ExchangeOutbox::Parcel ExchangeOutbox::Waiting() {
    Parcel parcel{PrefKeys::Read(PrefKeys::PendingExchangeCoin),
                  PrefKeys::Read(PrefKeys::PendingExchangeKey)};
    // The key is tested first: after Clear the time is empty too, and Expired would have every
    // call log a drop of 0 coins and save.
    if (parcel.key.empty() || !Expired(PrefKeys::Read(PrefKeys::PendingExchangeSince)))
        return parcel;
    engine::Log::Info("exchange: " + std::to_string(parcel.coin) +
                      " coins dropped, their key is older than the server keeps keys");
    Clear();
    engine::Prefs::Save();
    return {};
}

ExchangeOutbox::Parcel ExchangeOutbox::Add(int32_t coins) {
    Parcel parcel = Waiting();
    if (parcel.key.empty()) {
        parcel.key = IdempotencyKey::New();
        PrefKeys::Write(PrefKeys::PendingExchangeKey, parcel.key);
        // Written only with a new key. Coins that join later do not renew it, so the lifetime runs
        // from the making of the key.
        PrefKeys::Write(PrefKeys::PendingExchangeSince,
                        std::to_string(engine::Clock::UtcEpochSeconds()));
    }
    parcel.coin += coins;
    PrefKeys::Write(PrefKeys::PendingExchangeCoin, parcel.coin);
    // Before the request leaves: a crash in flight must not lose the run's coins.
    engine::Prefs::Save();
    return parcel;
}

engine::Task<void> ExchangeOutbox::SendWithRun(Commons::Api::ExchangeVoucherApi& api,
                                               int32_t coins) {
    const Parcel parcel = Add(coins);
    // A reply that arrives lands in Data, refused or not; without one it stays empty.
    api.Data = {};
    Contract::ExchangeVoucherData reply;
    try {
        engine::Task<Contract::ExchangeVoucherData> sent = api.Execute(parcel.coin, parcel.key);
        reply = co_await sent;
    } catch (...) {
        // The exception leaves `reply` unset, so the server's verdict is read from api.Data. The
        // parcel is settled before the rethrow.
        if (RefusedForGood(api.Data))
            Refused(parcel);
        throw;
    }
    Answered(parcel, reply);
}

engine::Task<void> ExchangeOutbox::SendWaiting(Commons::BaseApi& hub) {
    const Parcel parcel = Waiting();
    if (parcel.key.empty() || parcel.coin <= 0)
        co_return;
    Contract::ExchangeVoucherData reply;
    try {
        engine::Task<Contract::ExchangeVoucherData> sent =
            hub.ExchangeVoucherDataAsync(parcel.coin, parcel.key);
        reply = co_await sent;
    } catch (const std::exception& failure) {
        engine::Log::Info(std::string("exchange of waiting coins failed, kept: ") + failure.what());
        // Ends normally, with the parcel still stored: GameScene forgets this task, so nobody
        // would handle a rethrow.
        co_return;
    }
    if (!reply.args.mainteFlg && reply.code == Commons::Defines::ResultSuccess) {
        Answered(parcel, reply);
    } else if (RefusedForGood(reply)) {
        Refused(parcel);
    } else {
        engine::Log::Info("exchange of waiting coins answered " + std::to_string(reply.code) +
                          ", kept");
    }
}

void ExchangeOutbox::Answered(const Parcel& sent, const Contract::ExchangeVoucherData& reply) {
    Settle(sent);
    PrefKeys::Write(PrefKeys::Coin, reply.args.coin);
    PrefKeys::Write(PrefKeys::Ticket, reply.args.ticket);
    engine::Prefs::Save();
}

bool ExchangeOutbox::RefusedForGood(const Contract::ExchangeVoucherData& reply) {
    return !reply.args.mainteFlg && reply.code != Commons::Defines::ResultSuccess &&
           reply.code != Commons::Defines::ResultErrorReload &&
           reply.code != Commons::Defines::ResultVersionError;
}

void ExchangeOutbox::Refused(const Parcel& sent) {
    engine::Log::Info("exchange: the server refused " + std::to_string(sent.coin) +
                      " coins for good, dropped");
    Settle(sent);
    engine::Prefs::Save();
}

void ExchangeOutbox::Settle(const Parcel& sent) {
    const Parcel waiting{PrefKeys::Read(PrefKeys::PendingExchangeCoin),
                         PrefKeys::Read(PrefKeys::PendingExchangeKey)};
    // Say 7 coins were sent and 4 joined during the await: the store holds 11, the amounts differ,
    // and all 11 stay under the same key. The key is compared as well, because a newer parcel may
    // hold the same amount.
    if (waiting.key == sent.key && waiting.coin == sent.coin)
        Clear();
}
