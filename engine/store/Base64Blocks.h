#pragma once
// Wide Base64 decoding for the long runs of whole quads; the scalar decoder does the rest.

#include <cstddef>
#include <cstdint>

namespace engine::base64 {

// Decodes whole blocks of 8 quads (32 characters into 24 bytes) from the front of `quads`
// quads while the processor has the instructions for it. Returns how many quads it
// decoded: a multiple of 8, and 0 when the wide path is not available. `invalid` is set
// when a decoded block held a character outside the alphabet.
size_t DecodeQuadBlocks(const char* in, size_t quads, uint8_t* out, bool& invalid);

}  // namespace engine::base64
