/*
 * Stores typed values in the sealed space of the current store. Setters turn a value into a
 * payload, and Write puts a type tag before it, seals it and files it under the sealed name.
 * Getters go the opposite way through Read and fall back to the default when it returns nothing.
 */
#include "engine/store/SecurePrefs.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/store/SecureBox.h"
#include "engine/store/Store.h"

namespace engine {
namespace {

// The sealed text starts with a type tag, so an int never reads back as a string.
constexpr char kIntTag = 'i';
constexpr char kStringTag = 's';

}  // namespace

// The sealed name is both the map key and the name bound into the value, so Read has to derive it
// in the same way.
void SecurePrefs::Write(std::string_view key, char tag, std::string_view payload) {
    Store& store = Store::Current();
    std::string name = store.Secure().SealedName(key);
    std::string plain;
    plain.reserve(payload.size() + 1);
    plain.push_back(tag);
    plain.append(payload);
    std::string sealed = store.Secure().Seal(name, plain);
    store.Set(PrefSpace::Sealed, name, std::move(sealed));
}

std::optional<std::string> SecurePrefs::Read(std::string_view key, char tag) {
    const Store& store = Store::Current();
    std::string name = store.Secure().SealedName(key);
    const PrefValue* stored = store.Find(PrefSpace::Sealed, name);
    if (stored == nullptr)
        return std::nullopt;
    // The entry is sure to hold a string: Write stores nothing else in this space, and loading
    // rejects sealed entries that are not blobs.
    std::optional<std::string> plain = store.Secure().Open(name, std::get<std::string>(*stored));
    if (!plain) {
        Log::Error("SecurePrefs: the stored value of '" + std::string(key) +
                   "' failed authentication (tampered with); reading it as absent");
        return std::nullopt;
    }
    // Another type reads as absent without a log entry. A stored empty string still has its tag,
    // so it differs from a missing one.
    if (plain->empty() || plain->front() != tag)
        return std::nullopt;
    plain->erase(0, 1);
    return plain;
}

int32_t SecurePrefs::GetInt(std::string_view key, int32_t defaultValue) {
    std::optional<std::string> payload = Read(key, kIntTag);
    if (!payload || payload->size() != sizeof(int32_t))
        return defaultValue;
    uint32_t bits = 0;
    // Rebuilds the number from its lowest-byte-first form: 258 is stored as 2, 1, 0, 0, and from
    // the last byte down bits becomes 0, 0, 1, 258. The uint8_t cast stops a negative char from
    // spreading its sign bits.
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | static_cast<uint8_t>((*payload)[i]);
    return static_cast<int32_t>(bits);
}

void SecurePrefs::SetInt(std::string_view key, int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    char payload[4];
    for (char& b : payload) {
        b = static_cast<char>(bits & 0xFF);
        bits >>= 8;
    }
    Write(key, kIntTag, std::string_view(payload, sizeof payload));
}

std::string SecurePrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::optional<std::string> payload = Read(key, kStringTag);
    return payload ? std::move(*payload) : std::string(defaultValue);
}

void SecurePrefs::SetString(std::string_view key, std::string_view value) {
    Write(key, kStringTag, value);
}

void SecurePrefs::Save() {
    Store::Current().Save();
}

}  // namespace engine
