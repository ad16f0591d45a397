/*
 * Parses the colour value of a markup tag. A leading # leads to the hex digits; other text is
 * compared with a fixed table of names. Nothing is trimmed or guessed: one bad digit or extra
 * space makes the whole value no colour.
 */
#include "engine/text/TextColor.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {
namespace {

// The name views a string literal, so it stays valid for the whole run. Spellings such as gray and
// grey have an entry each.
struct NamedColor {
    std::string_view name;
    TextColor color;
};

// The names players of rich-text markup already know, with their usual values.
constexpr std::array kNamedColors{
    NamedColor{"aqua", {0, 255, 255, 255}},        NamedColor{"black", {0, 0, 0, 255}},
    NamedColor{"blue", {0, 0, 255, 255}},          NamedColor{"brown", {165, 42, 42, 255}},
    NamedColor{"cyan", {0, 255, 255, 255}},        NamedColor{"darkblue", {0, 0, 160, 255}},
    NamedColor{"fuchsia", {255, 0, 255, 255}},     NamedColor{"gray", {128, 128, 128, 255}},
    NamedColor{"green", {0, 128, 0, 255}},         NamedColor{"grey", {128, 128, 128, 255}},
    NamedColor{"lightblue", {173, 216, 230, 255}}, NamedColor{"lime", {0, 255, 0, 255}},
    NamedColor{"magenta", {255, 0, 255, 255}},     NamedColor{"maroon", {128, 0, 0, 255}},
    NamedColor{"navy", {0, 0, 128, 255}},          NamedColor{"olive", {128, 128, 0, 255}},
    NamedColor{"orange", {255, 165, 0, 255}},      NamedColor{"pink", {255, 192, 203, 255}},
    NamedColor{"purple", {128, 0, 128, 255}},      NamedColor{"red", {255, 0, 0, 255}},
    NamedColor{"silver", {192, 192, 192, 255}},    NamedColor{"teal", {0, 128, 128, 255}},
    NamedColor{"white", {255, 255, 255, 255}},     NamedColor{"yellow", {255, 255, 0, 255}},
};

// The sizes are compared first, so a longer word never matches on its beginning and both indexes
// stay in range.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower must not get a negative value other than EOF, which a non-ASCII byte could
        // be where char is signed; hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Reads from the left: "a5" gives 10, then 10 * 16 + 5 = 165. More than two digits would wrap in
// uint8_t; ParseHexColor passes exactly two.
std::optional<uint8_t> HexByte(std::string_view two) {
    uint8_t value = 0;
    for (char c : two) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = static_cast<uint8_t>(value * 16 + digit);
    }
    return value;
}

std::optional<TextColor> ParseHexColor(std::string_view digits) {
    if (digits.size() != 6 && digits.size() != 8) {
        return std::nullopt;
    }
    // Alpha starts at 255, so six digits give an opaque colour: ff8800 becomes 255, 136, 0, 255.
    // With eight digits the fourth pass overwrites it.
    std::array<uint8_t, 4> channels{0, 0, 0, 255};
    for (size_t i = 0; i * 2 < digits.size(); ++i) {
        auto byte = HexByte(digits.substr(i * 2, 2));
        if (!byte) {
            return std::nullopt;
        }
        channels[i] = *byte;
    }
    return TextColor{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

std::optional<TextColor> ParseColor(std::string_view text) {
    if (text.starts_with('#')) {
        return ParseHexColor(text.substr(1));
    }
    // Empty text ends up here too and matches nothing, since no name is empty.
    for (const auto& named : kNamedColors) {
        if (EqualsIgnoreCase(named.name, text)) {
            return named.color;
        }
    }
    return std::nullopt;
}

}  // namespace engine
