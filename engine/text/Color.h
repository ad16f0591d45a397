#pragma once
// Straight (not premultiplied) RGBA colour of a text run, and the names markup may use.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct Color {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    friend bool operator==(const Color&, const Color&) = default;
};

// A colour name ("red", "Orange"; case does not matter) or "#RRGGBB" / "#RRGGBBAA".
// Anything else is no colour, so the caller can show the tag as written.
std::optional<Color> ParseColor(std::string_view text);

}  // namespace engine
