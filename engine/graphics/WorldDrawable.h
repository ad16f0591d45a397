#pragma once
// A world component that draws itself through the main camera, among the sprites by
// sortingOrder (a character model). The scene renderer calls it only on drawn frames.

#include "engine/render/OrthoCamera.h"
#include "engine/render/Painter.h"

namespace engine {

class SceneRenderer;

class WorldDrawable {
  public:
    virtual ~WorldDrawable() = default;
    virtual int WorldSortingOrder() const = 0;
    virtual void DrawWorld(SceneRenderer& renderer, render::Painter& painter,
                           const render::OrthoCamera& camera) = 0;
};

}  // namespace engine
