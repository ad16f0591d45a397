#pragma once
// Integrated loudness after ITU-R BS.1770-4 / EBU R128: K-weighting, 400 ms blocks with
// 75 % overlap, the absolute gate at -70 LUFS and the relative gate 10 LU below. Used to
// level-match the generated clips and, in the tests, to check them.

#include <span>
#include <vector>

namespace soundgen {

// LUFS of the channels (front left/right or mono, each weighted 1), all of one length at
// `sampleRate`. A clip shorter than a block is measured as one block padded with
// silence; a silent one reads -70.
double IntegratedLoudness(std::span<const std::vector<float>> channels, int sampleRate);

}  // namespace soundgen
