#pragma once
// Base of what a canvas draws: a colour, and whether it catches touches.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    // Opacity with every canvas group above applied.
    float EffectiveAlpha() const;
    // Whether touches can land on it: a raycast target under no group that stops them.
    bool CatchesTouches() const;
};

}  // namespace engine
