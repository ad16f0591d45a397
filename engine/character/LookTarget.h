#pragma once
// Where a look-at controller should look: a position in -1..1 across the screen.

#include "engine/core/Math.h"

namespace engine {

class LookTarget {
  public:
    virtual ~LookTarget() = default;
    virtual Vector3 GetPosition() const = 0;
    virtual bool IsActive() const = 0;
};

}  // namespace engine
