/*
 * Turns float sample buffers into a PCM WAV file. Channel lengths are checked first, then header
 * and samples go to a sibling ".part" file, which is renamed over the target at the end. Failures
 * surface as exceptions, and the rename is skipped.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace soundgen {
namespace {

// Low byte first, as RIFF requires, whatever the host's byte order: 0x1234 goes out as 34 12.
void Put16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

void WriteWav(const std::filesystem::path& path, const Channels& channels) {
    const auto count = static_cast<std::uint16_t>(channels.size());
    const std::size_t frames = channels.empty() ? 0 : channels[0].size();
    // Checked before the file is opened; the sample loop indexes each channel up to this shared
    // length.
    for (const Buffer& channel : channels) {
        if (channel.size() != frames)
            throw std::invalid_argument("channels of different lengths for " + path.string());
    }
    const std::filesystem::path partial = path.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out)
            throw std::runtime_error("cannot write " + partial.string());
        const auto dataBytes = static_cast<std::uint32_t>(frames * count * 2);
        out.write("RIFF", 4);
        // Counts what follows this field: 4 for "WAVE", 24 for the fmt chunk, 8 for the data
        // header, then the samples.
        Put32(out, 36 + dataBytes);
        out.write("WAVEfmt ", 8);
        Put32(out, 16);
        Put16(out, 1);  // PCM
        Put16(out, count);
        Put32(out, kSampleRate);
        Put32(out, kSampleRate * 2u * count);
        Put16(out, static_cast<std::uint16_t>(2 * count));
        Put16(out, 16);
        out.write("data", 4);
        Put32(out, dataBytes);
        for (std::size_t i = 0; i < frames; ++i) {
            for (const Buffer& channel : channels) {
                // Clamping keeps loud samples from wrapping; -1.0 becomes -32767, so the scale is
                // symmetric.
                const long v = std::lround(std::clamp(channel[i], -1.0f, 1.0f) * 32767.0f);
                Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
            }
        }
        if (!out)
            throw std::runtime_error("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, path);
}

}  // namespace soundgen
