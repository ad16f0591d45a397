#pragma once
// Where a look-at controller should look: a position in -1..1 across the screen.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class LookTarget {
  public:
    virtual ~LookTarget() = default;
    virtual Vector3 GetPosition() const = 0;
    virtual bool IsActive() const = 0;
};

// The first enabled look target on `object`; none without one.
inline const LookTarget* FindLookTarget(const GameObject* object) {
    if (!object)
        return nullptr;
    for (const auto& component : object->Components()) {
        if (auto* look = dynamic_cast<const LookTarget*>(component.get());
            look && component->IsActiveAndEnabled())
            return look;
    }
    return nullptr;
}

}  // namespace engine
