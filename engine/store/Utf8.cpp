/*
 * Walks the bytes once from front to back, picks the sequence length from each lead byte and steps
 * over the sequence whole. The first bad byte ends the walk with false; empty text is valid.
 */
#include "engine/store/Utf8.h"

#include <cstddef>

namespace engine {
namespace {

bool Valid(const unsigned char* p, const unsigned char* end) {
    auto tail = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // The length test comes first, so p[1] is read only if it lies before end.
            if (end - p < 2 || !tail(p[1]))
                return false;
            p += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            // E0 needs A0.. (no overlong form), ED at most 9F (no surrogate).
            if (end - p < 3 || !tail(p[1]) || !tail(p[2]))
                return false;
            if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F))
                return false;
            p += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (end - p < 4 || !tail(p[1]) || !tail(p[2]) || !tail(p[3]))
                return false;
            // F0 90 starts at U+10000, the first value that needs four bytes; F4 8F ends at
            // U+10FFFF.
            if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] > 0x8F))
                return false;
            p += 4;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    return Valid(p, p + text.size());
}

}  // namespace engine
