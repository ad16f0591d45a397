#pragma once
// The plain preferences of the current store (see Store). A read of an absent key, or
// of a key holding another type, gives the default. Writes live in memory until Save.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
  public:
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    // Throws StoreError when the file cannot be written; nothing is lost from memory.
    static void Save();
    // Every key, SecurePrefs ones too; durable with the next Save.
    static void DeleteAll();
};

}  // namespace engine
