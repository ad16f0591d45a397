#pragma once
// The one catalogue of everything the game keeps on the device: each key's exact name,
// its store (plain Prefs or SecurePrefs), its type and the value a read gives when the
// key is absent. Read and Write go through the right store with that default; neither
// saves, the writer decides when.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/store/IntStringDictionary.h"
#include "engine/store/Prefs.h"
#include "engine/store/SecurePrefs.h"
#include "shell/store/PrefsUtility.h"

namespace PrefKeys {

template <class T>
struct SecureKey {
    std::string_view name;
    T defaultValue;
};

template <class T>
struct PlainKey {
    std::string_view name;
    T defaultValue;
};

// A collection kept with PrefsUtility; absent reads as an empty dictionary.
struct CollectionKey {
    std::string_view name;
};

// Account and session (written by the login flow, sent with every authenticated request).
inline constexpr SecureKey<std::string_view> UserId{"UserId", ""};
inline constexpr SecureKey<std::string_view> RegisterLoginToken{"RegisterLoginToken", ""};
inline constexpr SecureKey<std::string_view> SessionToken{"SessionToken", ""};
inline constexpr SecureKey<std::string_view> TermFlg{"TermFlg", ""};
// The name the account was created with, so the login scene can greet a returning player.
inline constexpr SecureKey<std::string_view> UserName{"UserName", ""};
// A sign-up sent without an answer heard: its idempotency key and the form it was made
// for, so the same sign-up tried again (after a restart too) goes under the same key.
inline constexpr SecureKey<std::string_view> PendingSignUpKey{"PendingSignUpKey", ""};
inline constexpr SecureKey<std::string_view> PendingSignUpForm{"PendingSignUpForm", ""};
// The access-token login call's own account, apart from "UserId".
inline constexpr SecureKey<int32_t> user_id{"user_id", 0};
inline constexpr SecureKey<std::string_view> access_token{"access_token", ""};

// Scene flow and flags.
inline constexpr SecureKey<std::string_view> LastScene{"LastScene", ""};
inline constexpr SecureKey<std::string_view> FirstFlg{"FirstFlg", ""};
inline constexpr SecureKey<std::string_view> TermsFirstFlg{"TermsFirstFlg", "true"};
// Time of the last draw check, in the device culture's date format.
inline constexpr SecureKey<std::string_view> NowTime{"NowTime", "2018/03/04 2:27:52"};

// Counters, device copies of the server's figures.
inline constexpr SecureKey<int32_t> Ticket{"Ticket", 0};
inline constexpr SecureKey<int32_t> Coin{"Coin", 0};
inline constexpr SecureKey<int32_t> AllOmikujiPoint{"AllOmikujiPoint", 0};
inline constexpr SecureKey<int32_t> lotteryPoint{"lotteryPoint", 0};
inline constexpr SecureKey<int32_t> Level{"Level", 1};
inline constexpr SecureKey<int32_t> MaxRunPoint{"MaxRunPoint", 0};
inline constexpr SecureKey<int32_t> totalDrawNum{"totalDrawNum", 0};
// Jump-game coins whose exchange has not been answered yet, the key they travel under
// and when that key was made (seconds since 1970 UTC, as decimal text); the server counts
// coins sent under one key once.
inline constexpr SecureKey<int32_t> PendingExchangeCoin{"PendingExchangeCoin", 0};
inline constexpr SecureKey<std::string_view> PendingExchangeKey{"PendingExchangeKey", ""};
inline constexpr SecureKey<std::string_view> PendingExchangeSince{"PendingExchangeSince", ""};
// The fortune last drawn, until it is filed in the collection: it outlives the app, so a
// draw closed mid-reveal is still there to reveal on the next start. Id 0 is none; Shown
// is 1 once its slip was on screen.
inline constexpr SecureKey<int32_t> PendingFortuneId{"PendingFortuneId", 0};
inline constexpr SecureKey<std::string_view> PendingFortuneGrade{"PendingFortuneGrade", ""};
inline constexpr SecureKey<std::string_view> PendingFortuneDescription{"PendingFortuneDescription",
                                                                       ""};
inline constexpr SecureKey<int32_t> PendingFortuneShown{"PendingFortuneShown", 0};

// Plain store: sound settings, a time stamp, the fortune collection.
inline constexpr PlainKey<float> BGM_VOLUME_KEY{"BGM_VOLUME_KEY", 0.6f};
inline constexpr PlainKey<float> SE_VOLUME_KEY{"SE_VOLUME_KEY", 1.0f};
// Seconds since 1970-01-01 UTC when the dialog hub was last created.
inline constexpr PlainKey<int32_t> StartUnixTime{"StartUnixTime", 0};
// Fortune id -> description of every fortune drawn.
inline constexpr CollectionKey chara{"chara"};

inline int32_t Read(const SecureKey<int32_t>& key) {
    return engine::SecurePrefs::GetInt(key.name, key.defaultValue);
}
inline std::string Read(const SecureKey<std::string_view>& key) {
    return engine::SecurePrefs::GetString(key.name, key.defaultValue);
}
inline int32_t Read(const PlainKey<int32_t>& key) {
    return engine::Prefs::GetInt(key.name, key.defaultValue);
}
inline float Read(const PlainKey<float>& key) {
    return engine::Prefs::GetFloat(key.name, key.defaultValue);
}
// Throws PrefsFormatError when the stored text cannot be read.
inline engine::IntStringDictionary Read(const CollectionKey& key) {
    return PrefsUtility::LoadDict(key.name);
}

inline void Write(const SecureKey<int32_t>& key, int32_t value) {
    engine::SecurePrefs::SetInt(key.name, value);
}
inline void Write(const SecureKey<std::string_view>& key, std::string_view value) {
    engine::SecurePrefs::SetString(key.name, value);
}
inline void Write(const PlainKey<int32_t>& key, int32_t value) {
    engine::Prefs::SetInt(key.name, value);
}
inline void Write(const PlainKey<float>& key, float value) {
    engine::Prefs::SetFloat(key.name, value);
}
inline void Write(const CollectionKey& key, const engine::IntStringDictionary& value) {
    PrefsUtility::SaveDict(key.name, value);
}

}  // namespace PrefKeys
