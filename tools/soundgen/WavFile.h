#pragma once

#include <filesystem>

#include "Synth.h"

namespace soundgen {

// Writes 16-bit PCM, one channel per buffer (all of one length), interleaved. The file
// appears complete or not at all (written beside and renamed), so an interrupted build
// never leaves a truncated clip behind.
void WriteWav(const std::filesystem::path& path, const Channels& channels);

}  // namespace soundgen
