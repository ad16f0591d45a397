#pragma once
// A URL-encoded form as the game posts it. Strict on purpose: a repeated field, bad
// percent-encoding or invalid UTF-8 refuses the whole request before anything is stored.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shrine_server {

class Form {
  public:
    // The game sends at most seven fields; more is not a game client.
    static constexpr size_t kMaxFields = 32;

    // Throws ApiFailure (result code 1) on malformed input.
    static Form Parse(std::string_view body);

    // Throw ApiFailure (result code 1) when the field is missing or out of range.
    const std::string& Text(std::string_view name) const;
    // The field's value, or null when the form has no such field.
    const std::string* Find(std::string_view name) const;
    int64_t Number(std::string_view name, int64_t min, int64_t max) const;
    // Every field, in the order sent.
    const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }

  private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace shrine_server
