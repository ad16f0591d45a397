#pragma once
// Wide Base64 for the long runs of whole blocks; the scalar coder does the rest.

#include <cstddef>
#include <cstdint>

namespace engine::base64 {

// Decodes whole blocks of 8 quads (32 characters into 24 bytes) from the front of `quads`
// quads while the processor has the instructions for it. Returns how many quads it
// decoded: a multiple of 8, and 0 when the wide path is not available. `invalid` is set
// when a decoded block held a character outside the alphabet.
size_t DecodeQuadBlocks(const char* in, size_t quads, uint8_t* out, bool& invalid);

// Encodes whole blocks of 24 bytes into 32 characters from the front of `size` bytes, and
// returns how many bytes it encoded: a multiple of 24, 0 without the wide path. It reads up
// to 4 bytes past the last block it encodes, never past `size`.
size_t EncodeByteBlocks(const uint8_t* in, size_t size, char* out);

}  // namespace engine::base64
