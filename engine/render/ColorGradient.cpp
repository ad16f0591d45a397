/*
 * Sorts the colour keys once on construction, then answers each lookup by walking them to the
 * first key at or past the requested time and blending from its predecessor.
 */
#include "engine/render/ColorGradient.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine::render {

ColorGradient::ColorGradient(std::vector<GradientKey> keys) : keys_(std::move(keys)) {
    if (keys_.empty())
        throw std::invalid_argument("ColorGradient: needs at least one key");
    for (const GradientKey& key : keys_) {
        // Written as a negated range so that NaN is refused too; it would break the ordering the
        // sort needs.
        if (!(key.time >= 0 && key.time <= 1)) {
            throw std::invalid_argument("ColorGradient: key time " + std::to_string(key.time) +
                                        " is outside 0..1");
        }
    }
    // Stability gives keys at equal times a meaning: with two at 0.5, exactly 0.5 yields the first
    // listed and later times blend from the last.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
}

Color ColorGradient::Evaluate(float t) const {
    if (t <= keys_.front().time)
        return keys_.front().color;
    for (size_t i = 1; i < keys_.size(); ++i) {
        const GradientKey& next = keys_[i];
        if (t <= next.time) {
            const GradientKey& prev = keys_[i - 1];
            const float span = next.time - prev.time;
            return Lerp(prev.color, next.color, span > 0 ? (t - prev.time) / span : 1);
        }
    }
    return keys_.back().color;
}

}  // namespace engine::render
