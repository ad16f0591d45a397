/*
 * Makes random hex strings, hashes tokens for storage and draws unbiased numbers with libsodium.
 * Both Uniform methods share one rejection loop and differ in their source: the system's
 * generator, or a keyed hash of a counter. Secrets::Initialise has to run before the rest.
 */
#include "server/Secrets.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace shrine_server {

namespace {

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    // sodium_bin2hex also writes a closing null, so the buffer has one character more, dropped
    // below: 16 bytes need 33 and give 32.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
    hex.pop_back();
    sodium_memzero(raw.data(), raw.size());
    return hex;
}

// Uniform in [0, bound) from a source of uniform 64-bit values: rejection sampling keeps
// every value equally likely.
template <typename Next>
uint64_t UniformFrom(uint64_t bound, Next next) {
    if (bound == 0) {
        throw std::invalid_argument("a uniform draw needs a positive bound");
    }
    // The largest multiple of bound that fits. For bound 10 the top six values are drawn again;
    // keeping them would favour the results 0 to 5.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t value = 0;
    do {
        value = next();
    } while (value >= limit);
    return value % bound;
}

}  // namespace

void Secrets::Initialise() {
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

std::string Secrets::NewToken() {
    return RandomHex(32);
}

std::string Secrets::NewAccountId() {
    return RandomHex(16);
}

std::string Secrets::Hash(std::string_view token) {
    unsigned char digest[32];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(hex, sizeof digest * 2);
}

bool Secrets::SameHash(std::string_view a, std::string_view b) {
    // Two empty strings do not match, so an absent hash equals nothing.
    return a.size() == b.size() && !a.empty() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

uint64_t Secrets::Uniform(uint64_t bound) {
    return UniformFrom(bound, [] {
        uint64_t value = 0;
        randombytes_buf(&value, sizeof value);
        return value;
    });
}

SeededRandom::SeededRandom(std::string_view seed) {
    crypto_generichash(key_, sizeof key_, reinterpret_cast<const unsigned char*>(seed.data()),
                       seed.size(), nullptr, 0);
}

uint64_t SeededRandom::Uniform(uint64_t bound) {
    return UniformFrom(bound, [this] {
        unsigned char counter[8];
        // The lowest byte goes first whatever the machine's byte order, so a seed gives the same
        // numbers everywhere.
        for (size_t i = 0; i < sizeof counter; ++i) {
            counter[i] = static_cast<unsigned char>(counter_ >> (8 * i));
        }
        // Rejected values use up a count too, so a replay must ask for the same bounds in the same
        // order.
        ++counter_;
        unsigned char block[8];
        crypto_generichash(block, sizeof block, counter, sizeof counter, key_, sizeof key_);
        uint64_t value = 0;
        for (size_t i = 0; i < sizeof block; ++i) {
            value |= static_cast<uint64_t>(block[i]) << (8 * i);
        }
        return value;
    });
}

}  // namespace shrine_server
