#include "games/ExchangeOutbox.h"

#include <cstdio>
#include <random>

#include "engine/store/Prefs.h"
#include "shell/store/PrefKeys.h"

ExchangeOutbox::Parcel ExchangeOutbox::Waiting() {
    return {PrefKeys::Read(PrefKeys::PendingExchangeCoin),
            PrefKeys::Read(PrefKeys::PendingExchangeKey)};
}

ExchangeOutbox::Parcel ExchangeOutbox::Add(int32_t coins) {
    Parcel parcel = Waiting();
    if (parcel.key.empty())
        parcel.key = NewKey();
    parcel.coin += coins;
    PrefKeys::Write(PrefKeys::PendingExchangeCoin, parcel.coin);
    PrefKeys::Write(PrefKeys::PendingExchangeKey, parcel.key);
    // Before the request leaves: a crash in flight must not lose the run's coins.
    engine::Prefs::Save();
    return parcel;
}

void ExchangeOutbox::Delivered(const Parcel& sent) {
    const Parcel waiting = Waiting();
    if (waiting.key != sent.key || waiting.coin != sent.coin)
        return;
    PrefKeys::Write(PrefKeys::PendingExchangeCoin, 0);
    PrefKeys::Write(PrefKeys::PendingExchangeKey, "");
}

// Unique per exchange, not secret: the server keeps keys per player.
std::string ExchangeOutbox::NewKey() {
    std::random_device source;
    std::string key;
    for (int i = 0; i < 4; ++i) {
        char word[9];
        std::snprintf(word, sizeof word, "%08x", static_cast<unsigned>(source()));
        key += word;
    }
    return key;
}
