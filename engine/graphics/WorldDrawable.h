#pragma once
// A world component that draws itself through the main camera, among the sprites by
// sortingOrder (a character model). The scene renderer calls it only on drawn frames.

#include <optional>

#include "engine/core/Math.h"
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
    // Canvas pixels (origin bottom-left) this frame's DrawWorld may paint, so the renderer
    // can skip it under an opaque picture; none: anywhere.
    virtual std::optional<Rect> DrawnBounds(const render::OrthoCamera& camera) const {
        (void)camera;
        return std::nullopt;
    }
};

}  // namespace engine
