#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

// A post-processing volume with a glow. Components raise `intensity` frame by frame; the
// scene renderer applies the largest of the active volumes.
class BloomVolume : public Component {
  public:
    float intensity = 0;

    static void Fields(FieldList<BloomVolume>& fields);
};

}  // namespace engine
