#pragma once
// Straight (not premultiplied) RGBA colour of a text run, and the names markup may use.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct TextColor {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    friend bool operator==(const TextColor&, const TextColor&) = default;
};

// A colour name ("red", "Orange"; case does not matter) or "#RRGGBB" / "#RRGGBBAA".
// Anything else is no colour, so the caller can show the tag as written.
std::optional<TextColor> ParseColor(std::string_view text);

}  // namespace engine
