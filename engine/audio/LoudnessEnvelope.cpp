/*
 * Measures a clip's loudness in windows of kFrameSeconds, scales it to the loudest window and
 * smooths it with separate attack and release rates. The constructor does all the work, and At
 * only looks up the stored level.
 */
#include "engine/audio/LoudnessEnvelope.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

LoudnessEnvelope::LoudnessEnvelope(const AudioClip& clip, float attackSeconds,
                                   float releaseSeconds) {
    const auto& samples = clip.Samples();
    const size_t channels = static_cast<size_t>(std::max(clip.Channels(), 1));
    // At least one frame, or the loop below would never advance.
    const size_t window =
        std::max<size_t>(1, static_cast<size_t>(clip.SampleRate() * kFrameSeconds));
    std::vector<float> rms;
    for (size_t frame = 0; frame < clip.FrameCount(); frame += window) {
        const size_t end = std::min(clip.FrameCount(), frame + window);
        double sum = 0;
        for (size_t f = frame; f < end; ++f) {
            for (size_t c = 0; c < channels; ++c) {
                const double s = samples[f * channels + c] / 32768.0;
                sum += s * s;
            }
        }
        // The last window may be short, so the mean uses its real length.
        rms.push_back(
            static_cast<float>(std::sqrt(sum / static_cast<double>((end - frame) * channels))));
    }
    const float loudest = rms.empty() ? 0 : *std::max_element(rms.begin(), rms.end());
    const auto step = [](float seconds) {
        // The share of the gap closed per window: seconds equal to kFrameSeconds gives 1 - 1/e,
        // about 0.63, while zero or less jumps straight to the target.
        return seconds > 0 ? 1 - std::exp(static_cast<float>(-kFrameSeconds) / seconds) : 1.0f;
    };
    const float attack = step(attackSeconds), release = step(releaseSeconds);
    float level = 0;
    frames_.reserve(rms.size());
    for (float value : rms) {
        float target = loudest > 0 ? value / loudest : 0;
        if (target < kSilenceFloor)
            target = 0;
        level += (target - level) * (target > level ? attack : release);
        // The release ends in silence itself, not in a tail that never quite closes.
        if (target == 0 && level < kSilenceFloor)
            level = 0;
        frames_.push_back(level);
    }
}

float LoudnessEnvelope::At(double seconds) const {
    // Comes before the cast, since converting a negative double to size_t is undefined.
    if (seconds < 0)
        return 0;
    const auto frame = static_cast<size_t>(seconds / kFrameSeconds);
    return frame < frames_.size() ? frames_[frame] : 0;
}

}  // namespace engine
