#pragma once
// Tokens, their stored form and the secure random source, all from libsodium.

#include <cstdint>
#include <string>
#include <string_view>

namespace shrine_server {

class Secrets {
  public:
    // Call once before any other use (thread-safe, idempotent).
    static void Initialise();
    // 256 random bits as 64 hex digits.
    static std::string NewToken();
    // An opaque account id: 128 random bits as 32 hex digits.
    static std::string NewAccountId();
    // What the database keeps instead of a token: BLAKE2b-256, hex. Tokens are random
    // and long, so a fast hash is enough to make a stolen database useless.
    static std::string Hash(std::string_view token);
    // Constant-time comparison of two stored hashes.
    static bool SameHash(std::string_view a, std::string_view b);
    // Uniform in [0, bound), bound > 0.
    static uint64_t Uniform(uint64_t bound);
};

// The same numbers again from the same seed (a keyed BLAKE2b stream), so a lottery drawn
// from a recorded seed can be drawn again to check it.
class SeededRandom {
  public:
    explicit SeededRandom(std::string_view seed);
    // Uniform in [0, bound), bound > 0.
    uint64_t Uniform(uint64_t bound);

  private:
    unsigned char key_[32];
    uint64_t counter_ = 0;
};

}  // namespace shrine_server
