/*
 * Checks the Base64 encoder and decoder against fixed pairs, against a simple bit-by-bit encoder
 * and against each other. Valid text must decode to the original bytes; malformed text must give
 * an empty result. Zero bytes and long texts get cases of their own, since a decoder may treat
 * them on separate paths.
 */
#include "engine/store/Base64.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using engine::Base64;

namespace {

// Copies by length, so zero bytes inside the text are kept.
std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    // Strings with zero bytes are built with an explicit length, because a bare literal would end
    // at the first zero.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A"},
        // Zero tails, which the decoder skips rather than decodes.
        {std::string("foo\0\0\0\0\0\0", 9), "Zm9vAAAAAAAA"},
        {std::string("\0\0\0\0", 4), "AAAAAA=="},
        {std::string("\0\0\0A", 4), "AAAAQQ=="},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
        EXPECT_EQ(Base64::Decode(encoded), Bytes(plain)) << encoded;
    }
}

TEST(Base64, RejectsWhatTheRuntimeWouldNotWrite) {
    // Covers missing, excess and misplaced padding, white space, and characters outside the
    // alphabet. The last two put the bad character next to a run of A, the encoding of zeros, so
    // that skipping zeros cannot skip the check.
    for (const char* bad : {"Zg", "Zg=", "Z===", "====", "Zm9v\n", "Zm 9", "Zm9*",
                            "Zg==Zg==", "=Zg=", "Zm9*AAAA", "AAAAAA*A"}) {
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
    }
}

// Six bits at a time, the slow and obvious way.
std::string BitByBit(const std::vector<uint8_t>& bytes) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    const size_t bits = bytes.size() * 8;
    for (size_t at = 0; at < bits; at += 6) {
        int sextet = 0;
        for (size_t bit = at; bit < at + 6; ++bit) {
            // Bits past the end count as zero. For "f", 01100110, the groups are 011001 = 25 and
            // 100000 = 32, which give "Zg" before padding.
            const bool set = bit < bits && (bytes[bit / 8] >> (7 - bit % 8) & 1);
            sextet = sextet << 1 | (set ? 1 : 0);
        }
        out += alphabet[sextet];
    }
    while (out.size() % 4 != 0)
        out += '=';
    return out;
}

// Every length up to 200 bytes (all three tails of a quad), and every byte value, must come
// out as it went in.
TEST(Base64, RoundTripsEveryLength) {
    // The fixed seed makes a failing length repeatable.
    std::mt19937 random(7);
    for (size_t length = 0; length <= 200; ++length) {
        std::vector<uint8_t> bytes(length);
        for (auto& b : bytes)
            b = static_cast<uint8_t>(random());
        const std::string text = Base64::Encode(bytes);
        EXPECT_EQ(text, BitByBit(bytes)) << length << " bytes";
        EXPECT_EQ(Base64::Decode(text), bytes) << length << " bytes";
    }
    std::vector<uint8_t> everyByte(256 * 3);
    // Each group of three holds v, v + 85 and v + 170 modulo 256, so every byte value appears in
    // each of the three places of a group.
    for (size_t i = 0; i < everyByte.size(); ++i)
        everyByte[i] = static_cast<uint8_t>(i / 3 + i % 3 * 85);
    EXPECT_EQ(Base64::Encode(everyByte), BitByBit(everyByte));
    EXPECT_EQ(Base64::Decode(Base64::Encode(everyByte)), everyByte);
}

TEST(Base64, RejectsAStrayCharacterAnywhereInALongText) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // 104 characters are a multiple of four, so the text is valid without padding, and swapping in
    // another alphabet character keeps it valid.
    const std::string valid = alphabet + alphabet.substr(0, 40);
    for (int c = 0; c < 256; ++c) {
        const bool inAlphabet = alphabet.find(static_cast<char>(c)) != std::string::npos;
        // A "=" at the very end is padding, not a stray character.
        const size_t positions = c == '=' ? valid.size() - 1 : valid.size();
        for (size_t at = 0; at < positions; ++at) {
            std::string text = valid;
            text[at] = static_cast<char>(c);
            EXPECT_EQ(Base64::Decode(text).has_value(), inAlphabet)
                << "character " << c << " at " << at;
        }
    }
}

}  // namespace
