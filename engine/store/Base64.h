#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding), as the runtime's Convert writes it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
  public:
    static std::string Encode(std::span<const uint8_t> bytes);
    // None for anything but canonical padded Base64 without whitespace.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
