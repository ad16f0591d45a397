#pragma once

#include "shell/SingletonComponent.h"

namespace Manager {

// Keeps the particle holder alive across scene loads.
class ParticleManager : public SingletonComponent<ParticleManager> {
  public:
    void Awake() override { KeepSingleInstance(); }
};

}  // namespace Manager
