/*
 * Forwards each call to the store that Store::Current returns, which throws std::logic_error while
 * none is open. Entry calls address the plain space.
 */
#include "engine/store/Prefs.h"

#include "engine/store/Store.h"

namespace engine {
namespace {

// std::get_if yields null for an entry of another type, so the getters treat a wrong type just
// like an absent key.
template <class T>
const T* Get(std::string_view key) {
    const PrefValue* v = Store::Current().Find(PrefSpace::Plain, key);
    return v ? std::get_if<T>(v) : nullptr;
}

}  // namespace

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    const int32_t* v = Get<int32_t>(key);
    return v ? *v : defaultValue;
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    Store::Current().Set(PrefSpace::Plain, key, value);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Get<float>(key);
    return v ? *v : defaultValue;
}

void Prefs::SetFloat(std::string_view key, float value) {
    Store::Current().Set(PrefSpace::Plain, key, value);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Get<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Store::Current().Set(PrefSpace::Plain, key, std::string(value));
}

// Ignores the type: after SetInt("a", 5), HasKey("a") is true although GetFloat("a") gives its
// default.
bool Prefs::HasKey(std::string_view key) {
    return Store::Current().Find(PrefSpace::Plain, key) != nullptr;
}

void Prefs::Save() {
    Store::Current().Save();
}

void Prefs::DeleteAll() {
    Store::Current().DeleteAll();
}

}  // namespace engine
