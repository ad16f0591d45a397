#pragma once
// Colour over a 0..1 range from keys, linear between them, held flat beyond the end keys.

#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

struct GradientKey {
    float time = 0;  // 0..1
    Color color;
};

class ColorGradient {
  public:
    ColorGradient() = default;  // plain white
    // Keys in any order; throws on an empty list or a time outside 0..1.
    explicit ColorGradient(std::vector<GradientKey> keys);

    Color Evaluate(float t) const;

  private:
    std::vector<GradientKey> keys_{{0, Color{}}};
};

}  // namespace engine::render
