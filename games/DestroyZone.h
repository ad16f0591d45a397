#pragma once
// Where scrolled objects leave the course: whatever enters this trigger goes, whole object.

#include "engine/core/Component.h"

class DestroyZone : public engine::Component {
  public:
    void OnTriggerEnter2D(engine::Component& otherCollider) override;
};
