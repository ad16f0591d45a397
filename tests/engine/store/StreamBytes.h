/*
 * Appends integers and strings to a byte vector, each method returning the object so that a stream
 * is written as one chain of calls.
 */
#pragma once
// Builds binary-formatter streams byte by byte, for variants our writer never makes.

#include <cstdint>
#include <string_view>
#include <vector>

struct StreamBytes {
    std::vector<uint8_t> bytes;

    StreamBytes& Byte(int b) {
        bytes.push_back(static_cast<uint8_t>(b));
        return *this;
    }
    // Low byte first; the unsigned cast makes -1 come out as four FF bytes.
    StreamBytes& Int32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            Byte(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // The length goes first, seven bits per byte, low bits first, with 0x80 meaning more follow:
    // 300 becomes AC 02.
    StreamBytes& String(std::string_view s) {
        for (auto n = static_cast<uint32_t>(s.size());; n >>= 7) {
            if (n < 0x80) {
                Byte(static_cast<int>(n));
                break;
            }
            Byte(static_cast<int>(n | 0x80));
        }
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    StreamBytes& Header(int32_t root = 1) {
        return Byte(0).Int32(root).Int32(-1).Int32(1).Int32(0);
    }
};
