#pragma once
// Which user-interface graphics lie under a canvas point, topmost first. Only graphics
// that catch touches count; their opacity does not, so an invisible full-screen blocker
// still swallows touches meant for what lies below it.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/graphics/CanvasTraversal.h"

namespace engine {

class Graphic;

class UiRaycaster {
  public:
    explicit UiRaycaster(Engine& engine) : engine_(engine) {}

    // `canvasPoint` in canvas units (540x960, y up).
    std::vector<Graphic*> Raycast(Vector2 canvasPoint);

  private:
    Engine& engine_;
    CanvasTraversal traversal_;
};

}  // namespace engine
