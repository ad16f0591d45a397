/*
 * Builds a WAV file in memory, header first and then a sine tone, and stores it as an asset.
 */
#include "ShellFixture.h"

#include <cmath>
#include <cstdint>

namespace {
// WAV numbers are little-endian, whatever the host's byte order.
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
}  // namespace

void ShellFixture::WriteWav(const std::string& assetPath, double seconds) const {
    const uint32_t rate = 8000;
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::string wav = "RIFF";
    // 36 is the header length after this field. One second adds 8000 frames of 2 bytes, giving
    // 16036.
    Put32(wav, 36 + frames * 2);
    wav += "WAVEfmt ";
    Put32(wav, 16);
    Put16(wav, 1);
    Put16(wav, 1);
    Put32(wav, rate);
    Put32(wav, rate * 2);
    Put16(wav, 2);
    Put16(wav, 16);
    wav += "data";
    Put32(wav, frames * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        Put16(wav, static_cast<uint16_t>(static_cast<int16_t>(1000 * std::sin(i * 0.1))));
    }
    Write(assetPath, wav);
}
