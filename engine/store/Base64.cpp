/*
 * Converts between bytes and Base64 text, three bytes to four characters at a time. Both
 * directions gather a group in the low 24 bits of one integer, first byte highest, and share one
 * alphabet, which Decode reads through a reverse table.
 */
#include "engine/store/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kInvalid = 0xFF;

// Built at compile time. Characters outside the alphabet, '=' included, keep the invalid mark,
// which no 6-bit value can equal.
constexpr std::array<uint8_t, 256> kSextets = [] {
    std::array<uint8_t, 256> table{};
    table.fill(kInvalid);
    for (uint8_t i = 0; i < 64; ++i)
        table[static_cast<uint8_t>(kAlphabet[i])] = i;
    return table;
}();

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t rest = bytes.size() - i;
        // Missing bytes stay zero and their characters become '=': the single byte 0x4D gives 19,
        // 16 and so "TQ==".
        uint32_t v = uint32_t{bytes[i]} << 16;
        if (rest > 1)
            v |= uint32_t{bytes[i + 1]} << 8;
        if (rest > 2)
            v |= bytes[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out += rest > 2 ? kAlphabet[v & 63] : '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    size_t padding = 0;
    // A non-empty text has at least four characters here, so looking two back is in range.
    if (!text.empty() && text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t q = 0; q < text.size(); q += 4) {
        const bool last = q + 4 == text.size();
        // Only the last group may be padded; '=' anywhere else reaches the table and fails. "TWE="
        // has three sextets and yields two bytes.
        const size_t sextets = last ? 4 - padding : 4;
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) {
            uint8_t s = 0;
            if (i < sextets) {
                s = kSextets[static_cast<uint8_t>(text[q + i])];
                if (s == kInvalid)
                    return std::nullopt;
            }
            v = (v << 6) | s;
        }
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (sextets > 2)
            out.push_back(static_cast<uint8_t>(v >> 8));
        if (sextets > 3)
            out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

}  // namespace engine
