#pragma once

#include "engine/character/LookTarget.h"
#include "engine/core/Component.h"

// What the maiden looks at in free mode: the pointer while it is held, else straight ahead.
class PointerLookTarget : public engine::Component, public engine::LookTarget {
  public:
    // -1..1 across the screen, 0 at its centre; (0, 0, 0) while the pointer is up.
    engine::Vector3 GetPosition() const override;
    bool IsActive() const override { return true; }
};
