/*
 * Compares ValidUtf8 with a second decoder, ByCodePoints, on inputs that crowd the limits of the
 * encoding. One test tries each sequence of one to four bytes drawn from a fixed list, the other
 * joins random pieces from a fixed seed, so a failure repeats. The decoder supplies the expected
 * answer, except for random texts made of whole characters, which must be valid.
 */
#include "engine/store/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

using engine::ValidUtf8;

namespace {

// Decodes each character's code point and checks its range: a second way to the answer.
bool ByCodePoints(std::string_view s) {
    // Indexed by length, this is the smallest code point that needs that many bytes. It refuses
    // overlong forms: C0 AF decodes to 0x2F, which is below 0x80.
    constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const size_t length = lead < 0x80             ? 1
                              : (lead & 0xE0) == 0xC0 ? 2
                              : (lead & 0xF0) == 0xE0 ? 3
                              : (lead & 0xF8) == 0xF0 ? 4
                                                      : 0;
        // Since i is below the size, the subtraction cannot wrap. A character cut off by the end
        // of the text is refused before its missing bytes are read.
        if (length == 0 || s.size() - i < length)
            return false;
        // The shift leaves the payload bits of the lead byte: 0x1F for length 2, 0x0F for 3 and
        // 0x07 for 4.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3F);
        }
        // ED A0 80 decodes to D800, a surrogate, and F4 90 80 80 to 110000, one past the last code
        // point.
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Every short sequence of telling bytes, at several places amid kana, must be judged as a
// code-point decoder judges it.
TEST(Utf8, AgreesWithCodePointDecodingOnEveryShortSequence) {
    // The values sit on both sides of the limits, such as 9F and A0, which decide after E0 and ED,
    // or 8F and 90, which decide after F0 and F4.
    const unsigned char telling[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                     0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE,
                                     0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xF8, 0xFF};
    const std::string kana = "おみくじ大吉、願い事叶う。";  // 13 characters, 39 bytes
    const std::string filler = kana + kana;
    std::string sequence;
    size_t disagreements = 0;
    // A lambda cannot name itself, so it receives itself as an argument. The shared sequence is
    // extended before each call and restored after it.
    auto check = [&](auto& self, size_t length) -> void {
        if (sequence.size() == length) {
            // Both offsets are multiples of three and so fall between kana. The surroundings stay
            // valid and the sequence alone decides the answer.
            for (size_t at : {size_t{3}, size_t{30}}) {
                const std::string text = filler.substr(0, at) + sequence + filler;
                // Each disagreement is counted but only the first nine are printed.
                if (ValidUtf8(text) != ByCodePoints(text) && ++disagreements < 10) {
                    ADD_FAILURE() << "bytes " << ::testing::PrintToString(sequence) << " at " << at;
                }
            }
            return;
        }
        for (unsigned char b : telling) {
            sequence.push_back(static_cast<char>(b));
            self(self, length);
            sequence.pop_back();
        }
    };
    for (size_t length = 1; length <= 4; ++length)
        check(check, length);
    EXPECT_EQ(disagreements, 0u);
}

TEST(Utf8, AgreesWithCodePointDecodingOnRandomTexts) {
    std::mt19937 random(11);
    // The order matters: the first four are whole characters of one to four bytes, and clean
    // rounds draw from those alone. Broken pieces can join into a valid character, E3 81 followed
    // by 80 for instance, so the other rounds ask the decoder instead of expecting failure.
    const std::string pieces[] = {"a",
                                  "é",
                                  "吉",
                                  "𠮷",
                                  "\x80",
                                  "\xE3\x81",
                                  "\xF0\x9F\x98",
                                  "\xED\xA0\x80",
                                  "\xC0\xAF",
                                  "\xF4\x90\x80\x80"};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const bool clean = round % 2 == 0;
        const size_t count = random() % 90;
        for (size_t i = 0; i < count; ++i)
            text += pieces[random() % (clean ? 4 : std::size(pieces))];
        if (clean) {
            EXPECT_TRUE(ValidUtf8(text)) << ::testing::PrintToString(text);
        } else {
            EXPECT_EQ(ValidUtf8(text), ByCodePoints(text)) << ::testing::PrintToString(text);
        }
    }
}

}  // namespace
