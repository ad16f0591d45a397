#pragma once

#include "shell/SingletonComponent.h"

namespace Manager {

// Keeps the menu canvas alive across scene loads.
class MenuCanvasManager : public SingletonComponent<MenuCanvasManager> {
  public:
    void Awake() override { KeepSingleInstance(); }
};

}  // namespace Manager
