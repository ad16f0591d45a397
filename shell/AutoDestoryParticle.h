#pragma once

#include "engine/core/Component.h"

// A one-shot particle effect that removes its object once the effect has run.
class AutoDestoryParticle : public engine::Component {
  public:
    void Start() override;
};
