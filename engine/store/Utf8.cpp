#include "engine/store/Utf8.h"

#include <cstddef>

#include "engine/store/Avx2.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace engine {
namespace {

bool ValidScalar(const unsigned char* p, const unsigned char* end) {
    auto tail = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
        } else if (c >= 0xC2 && c <= 0xDF) {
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
            if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] > 0x8F))
                return false;
            p += 4;
        } else {
            return false;
        }
    }
    return true;
}

#if defined(__x86_64__)

// Each byte pair (previous, current) is classified by three 16-entry tables, on the
// previous byte's high and low nibble and the current byte's high nibble; a bit left in
// all three names an error. Continuations two and three bytes after a long lead are
// checked apart.
constexpr char kTooShort = 1 << 0;      // lead or ASCII, then not a continuation
constexpr char kTooLong = 1 << 1;       // ASCII, then a continuation
constexpr char kOverlong3 = 1 << 2;     // E0 80..9F
constexpr char kTooLarge = 1 << 3;      // F4 90.., F5.. 90..
constexpr char kSurrogate = 1 << 4;     // ED A0..BF
constexpr char kOverlong2 = 1 << 5;     // C0, C1 with a continuation
constexpr char kTooLarge1000 = 1 << 6;  // F5.. 80..8F
constexpr char kOverlong4 = 1 << 6;     // F0 80..8F (the low nibble tells it from the above)
constexpr char kTwoContinuations = static_cast<char>(1 << 7);
constexpr char kCarry = kTooShort | kTooLong | kTwoContinuations;

__attribute__((target("avx2"))) __m256i Table(const char (&t)[16]) {
    return _mm256_setr_epi8(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10],
                            t[11], t[12], t[13], t[14], t[15], t[0], t[1], t[2], t[3], t[4], t[5],
                            t[6], t[7], t[8], t[9], t[10], t[11], t[12], t[13], t[14], t[15]);
}

__attribute__((target("avx2"))) __m256i HighNibbles(__m256i v) {
    return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F));
}

// The block's bytes moved up by N, the last N bytes of the block before coming in.
template <int N>
__attribute__((target("avx2"))) __m256i Previous(__m256i block, __m256i before) {
    return _mm256_alignr_epi8(block, _mm256_permute2x128_si256(before, block, 0x21), 16 - N);
}

// Checks whole 32-byte blocks from the front; returns how many bytes it took, or npos on an
// error. A character cut by the last block's end is left to the caller.
__attribute__((target("avx2"))) size_t ValidBlocksAvx2(const unsigned char* p, size_t size) {
    // By the previous byte's high nibble.
    constexpr char kFirstHigh[16] = {
        // 0_: ASCII
        kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
        // 8_ to B_: continuations
        kTwoContinuations, kTwoContinuations, kTwoContinuations, kTwoContinuations,
        // C_, D_, E_, F_: leads of two, three and four bytes
        kTooShort | kOverlong2, kTooShort, kTooShort | kOverlong3 | kSurrogate,
        kTooShort | kTooLarge | kTooLarge1000 | kOverlong4};
    // By the previous byte's low nibble.
    constexpr char kLarge = kCarry | kTooLarge | kTooLarge1000;
    constexpr char kFirstLow[16] = {
        // _0, _1 (C0, C1, E0, F0), _2, _3
        kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
        // _4 (F4), then _5 to _F with _D (ED) among them
        kCarry | kTooLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge,
        kLarge | kSurrogate, kLarge, kLarge};
    // By the current byte's high nibble.
    constexpr char kContinuation = kTooLong | kOverlong2 | kTwoContinuations;
    constexpr char kSecondHigh[16] = {
        // 0_: ASCII
        kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
        // 8_, 9_, A_, B_: continuations
        kContinuation | kOverlong3 | kTooLarge1000 | kOverlong4,
        kContinuation | kOverlong3 | kTooLarge, kContinuation | kSurrogate | kTooLarge,
        kContinuation | kSurrogate | kTooLarge,
        // C_ to F_: leads
        kTooShort, kTooShort, kTooShort, kTooShort};
    const __m256i firstHigh = Table(kFirstHigh);
    const __m256i firstLow = Table(kFirstLow);
    const __m256i secondHigh = Table(kSecondHigh);
    const __m256i lowNibble = _mm256_set1_epi8(0x0F);
    const __m256i topBit = _mm256_set1_epi8(static_cast<char>(0x80));

    __m256i before = _mm256_setzero_si256();
    __m256i errors = _mm256_setzero_si256();
    size_t done = 0;
    for (; done + 32 <= size; done += 32) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + done));
        const __m256i prev1 = Previous<1>(block, before);
        const __m256i pairs = _mm256_and_si256(
            _mm256_and_si256(_mm256_shuffle_epi8(firstHigh, HighNibbles(prev1)),
                             _mm256_shuffle_epi8(firstLow, _mm256_and_si256(prev1, lowNibble))),
            _mm256_shuffle_epi8(secondHigh, HighNibbles(block)));
        // Bytes two after a lead of three or more, or three after a lead of four, must be
        // continuations: exactly where the pair tables saw two continuations in a row.
        const __m256i third = _mm256_subs_epu8(Previous<2>(block, before), _mm256_set1_epi8(0x60));
        const __m256i fourth = _mm256_subs_epu8(Previous<3>(block, before), _mm256_set1_epi8(0x70));
        const __m256i mustContinue = _mm256_and_si256(_mm256_or_si256(third, fourth), topBit);
        errors = _mm256_or_si256(errors, _mm256_xor_si256(mustContinue, pairs));
        before = block;
    }
    return _mm256_testz_si256(errors, errors) ? done : std::string_view::npos;
}

// Where the character cut by the end of the first `done` bytes starts; `done` if none is.
size_t CutCharacterStart(const unsigned char* p, size_t done) {
    if (done >= 1 && p[done - 1] >= 0xC0)
        return done - 1;
    if (done >= 2 && p[done - 2] >= 0xE0)
        return done - 2;
    if (done >= 3 && p[done - 3] >= 0xF0)
        return done - 3;
    return done;
}

#endif

}  // namespace

bool ValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t from = 0;
#if defined(__x86_64__)
    if (text.size() >= 32 && HasAvx2()) {
        const size_t done = ValidBlocksAvx2(p, text.size());
        if (done == std::string_view::npos)
            return false;
        from = CutCharacterStart(p, done);
    }
#endif
    return ValidScalar(p + from, p + text.size());
}

}  // namespace engine
