#pragma once
// Protected preferences inside the current store: names and values cannot be read or
// edited there (see SecureBox). A value that fails authentication reads as absent and
// is logged as tampering. Save and delete-all are those of Prefs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SecurePrefs {
  public:
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static void Save();

  private:
    static void Write(std::string_view key, char tag, std::string_view payload);
    // The payload of the entry, when it is there, authentic and of the wanted type.
    static std::optional<std::string> Read(std::string_view key, char tag);
};

}  // namespace engine
