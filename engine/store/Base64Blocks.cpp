#include "engine/store/Base64Blocks.h"

#include "engine/store/Avx2.h"

#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace engine::base64 {

#if defined(__x86_64__)
namespace {

// Bytes in [low, high], as a mask; characters from 0x80 up compare as negative and fall out.
__attribute__((target("avx2"))) __m256i InRange(__m256i c, char low, char high) {
    return _mm256_and_si256(_mm256_cmpgt_epi8(c, _mm256_set1_epi8(static_cast<char>(low - 1))),
                            _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(high + 1)), c));
}

__attribute__((target("avx2"))) size_t DecodeAvx2(const char* in, size_t quads, uint8_t* out,
                                                  bool& invalid) {
    // What each class of character adds to become its 6-bit value.
    const __m256i upperDelta = _mm256_set1_epi8(-65);  // 'A' -> 0
    const __m256i lowerDelta = _mm256_set1_epi8(-71);  // 'a' -> 26
    const __m256i digitDelta = _mm256_set1_epi8(4);    // '0' -> 52
    const __m256i plusDelta = _mm256_set1_epi8(19);    // '+' -> 62
    const __m256i slashDelta = _mm256_set1_epi8(16);   // '/' -> 63
    // Per 16-bit pair a*64+b, then per 32-bit word (a<<18)|(b<<12)|(c<<6)|d.
    const __m256i pairWeights = _mm256_set1_epi32(0x01400140);
    const __m256i wordWeights = _mm256_set1_epi32(0x00011000);
    // The three bytes of each word in output order, twelve to a lane.
    const __m256i packBytes =
        _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6, 5, 4,
                         10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m256i packLanes = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);

    __m256i allValid = _mm256_set1_epi8(-1);
    size_t done = 0;
    for (; done + 8 <= quads; done += 8, in += 32, out += 24) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
        const __m256i upper = InRange(c, 'A', 'Z');
        const __m256i lower = InRange(c, 'a', 'z');
        const __m256i digit = InRange(c, '0', '9');
        const __m256i plus = _mm256_cmpeq_epi8(c, _mm256_set1_epi8('+'));
        const __m256i slash = _mm256_cmpeq_epi8(c, _mm256_set1_epi8('/'));
        const __m256i valid = _mm256_or_si256(_mm256_or_si256(upper, lower),
                                              _mm256_or_si256(_mm256_or_si256(digit, plus), slash));
        allValid = _mm256_and_si256(allValid, valid);

        __m256i delta = _mm256_and_si256(upper, upperDelta);
        delta = _mm256_or_si256(delta, _mm256_and_si256(lower, lowerDelta));
        delta = _mm256_or_si256(delta, _mm256_and_si256(digit, digitDelta));
        delta = _mm256_or_si256(delta, _mm256_and_si256(plus, plusDelta));
        delta = _mm256_or_si256(delta, _mm256_and_si256(slash, slashDelta));
        const __m256i sextets = _mm256_add_epi8(c, delta);

        const __m256i pairs = _mm256_maddubs_epi16(sextets, pairWeights);
        const __m256i words = _mm256_madd_epi16(pairs, wordWeights);
        const __m256i packed =
            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(words, packBytes), packLanes);
        // 24 bytes exactly: nothing past the block is touched.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_extracti128_si256(packed, 1));
    }
    if (_mm256_movemask_epi8(allValid) != -1)
        invalid = true;
    return done;
}

__attribute__((target("avx2"))) size_t EncodeAvx2(const uint8_t* in, size_t size, char* out) {
    // Each group of three bytes s0 s1 s2 spread over a word as s1 s0 s2 s1, twelve bytes to
    // a lane, so that 16-bit multiplies can move the four 6-bit fields into their own bytes.
    const __m256i spread = _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, 1, 0,
                                            2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
    const __m256i firstAndThird = _mm256_set1_epi32(0x0FC0FC00);
    const __m256i firstAndThirdDown = _mm256_set1_epi32(0x04000040);
    const __m256i secondAndFourth = _mm256_set1_epi32(0x003F03F0);
    const __m256i secondAndFourthUp = _mm256_set1_epi32(0x01000010);
    size_t done = 0;
    for (; done + 28 <= size; done += 24, out += 32) {
        const __m256i bytes = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done + 12)), 1);
        const __m256i words = _mm256_shuffle_epi8(bytes, spread);
        const __m256i sextets = _mm256_or_si256(
            _mm256_mulhi_epu16(_mm256_and_si256(words, firstAndThird), firstAndThirdDown),
            _mm256_mullo_epi16(_mm256_and_si256(words, secondAndFourth), secondAndFourthUp));
        // 'A' + i, then the steps of the alphabet at 26 ('a'), 52 ('0'), 62 ('+') and 63 ('/').
        __m256i offset = _mm256_set1_epi8(65);
        const std::pair<char, char> steps[] = {{25, 6}, {51, -75}, {61, -15}, {62, 3}};
        for (auto [above, step] : steps) {
            const __m256i past = _mm256_cmpgt_epi8(sextets, _mm256_set1_epi8(above));
            offset = _mm256_add_epi8(offset, _mm256_and_si256(past, _mm256_set1_epi8(step)));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_add_epi8(sextets, offset));
    }
    return done;
}

}  // namespace
#endif

size_t DecodeQuadBlocks(const char* in, size_t quads, uint8_t* out, bool& invalid) {
#if defined(__x86_64__)
    if (HasAvx2())
        return DecodeAvx2(in, quads, out, invalid);
#endif
    return 0;
}

size_t EncodeByteBlocks(const uint8_t* in, size_t size, char* out) {
#if defined(__x86_64__)
    if (HasAvx2())
        return EncodeAvx2(in, size, out);
#endif
    return 0;
}

}  // namespace engine::base64
