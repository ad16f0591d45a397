/*
 * Makes idempotency keys by hex-encoding bytes from libsodium's random generator.
 */
#include "api/IdempotencyKey.h"

#include <sodium.h>

#include <stdexcept>

namespace IdempotencyKey {

std::string New() {
    if (sodium_init() < 0)
        throw std::runtime_error("IdempotencyKey: cannot start libsodium");
    unsigned char bits[16];
    randombytes_buf(bits, sizeof bits);
    // 16 bytes give 32 digits, plus one for the terminating zero.
    char hex[sizeof bits * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bits, sizeof bits);
    return hex;
}

}  // namespace IdempotencyKey
