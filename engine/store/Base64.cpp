#include "engine/store/Base64.h"

#include <array>
#include <cstring>

#include "engine/store/Base64Blocks.h"

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint32_t kInvalid = 0xFFFFFFFFu;

// One table per position in a quad, each holding its 6 bits already shifted into place,
// so a quad decodes with four lookups and three ORs; any invalid character sets the top byte.
struct DecodeTables {
    std::array<std::array<uint32_t, 256>, 4> shifted{};
    constexpr DecodeTables() {
        for (auto& table : shifted)
            table.fill(kInvalid);
        for (uint32_t i = 0; i < 64; ++i) {
            auto c = static_cast<uint8_t>(kAlphabet[i]);
            shifted[0][c] = i << 18;
            shifted[1][c] = i << 12;
            shifted[2][c] = i << 6;
            shifted[3][c] = i;
        }
    }
};
constexpr DecodeTables kTables;

uint32_t Sextets(const char* quad, int count) {
    uint32_t bits = 0;
    for (int i = 0; i < count; ++i)
        bits |= kTables.shifted[i][static_cast<uint8_t>(quad[i])];
    return bits;
}

// How many of the quads at [in, in + 4 * quads) are "AAAA" counting from the back; eight
// characters a step.
size_t ZeroQuadsAtEnd(const char* in, size_t quads) {
    constexpr uint64_t kEightA = 0x4141414141414141u;
    size_t end = quads * 4;
    for (uint64_t chars; end >= 8; end -= 8) {
        std::memcpy(&chars, in + end - 8, 8);
        if (chars != kEightA)
            break;
    }
    if (end >= 4 && std::memcmp(in + end - 4, "AAAA", 4) == 0)
        end -= 4;
    return quads - end / 4;
}

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    char* o = out.data();
    size_t i = base64::EncodeByteBlocks(bytes.data(), bytes.size(), o);
    o += i / 3 * 4;
    for (; i + 3 <= bytes.size(); i += 3, o += 4) {
        uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t v = uint32_t{bytes[i]} << 16;
        if (rest == 2)
            v |= uint32_t{bytes[i + 1]} << 8;
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        if (rest == 2)
            o[2] = kAlphabet[(v >> 6) & 63];
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<uint8_t> out(text.size() / 4 * 3 - padding);
    const size_t fullQuads = text.size() / 4 - (padding > 0 ? 1 : 0);
    uint32_t invalid = 0;
    uint8_t* o = out.data();
    const char* in = text.data();
    // The stored collections end in a long run of zero bytes ("AAAA" quads); the output
    // already holds zeros, so that run needs no decoding.
    const size_t zeroQuads = ZeroQuadsAtEnd(in, fullQuads);
    bool wideInvalid = false;
    const size_t wide = base64::DecodeQuadBlocks(in, fullQuads - zeroQuads, o, wideInvalid);
    in += wide * 4;
    o += wide * 3;
    const auto& t = kTables.shifted;
    for (size_t q = wide; q < fullQuads - zeroQuads; ++q, in += 4, o += 3) {
        // Spelled out: the loop in Sextets keeps the compiler from unrolling this hot path.
        uint32_t v = t[0][static_cast<uint8_t>(in[0])] | t[1][static_cast<uint8_t>(in[1])] |
                     t[2][static_cast<uint8_t>(in[2])] | t[3][static_cast<uint8_t>(in[3])];
        invalid |= v;
        o[0] = static_cast<uint8_t>(v >> 16);
        o[1] = static_cast<uint8_t>(v >> 8);
        o[2] = static_cast<uint8_t>(v);
    }
    in += zeroQuads * 4;
    o += zeroQuads * 3;
    if (padding > 0) {
        uint32_t v = Sextets(in, 4 - static_cast<int>(padding));
        invalid |= v;
        o[0] = static_cast<uint8_t>(v >> 16);
        if (padding == 1)
            o[1] = static_cast<uint8_t>(v >> 8);
    }
    if (wideInvalid || (invalid & 0xFF000000u))
        return std::nullopt;
    return out;
}

}  // namespace engine
