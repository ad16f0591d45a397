/*
 * Finds the graphics under a point by walking the canvases with a visitor that keeps those
 * containing the point and catching touches. Canvases are collected anew for each call, so the
 * result reflects the current scene.
 */
#include "engine/graphics/UiRaycaster.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine {

namespace {

class HitCollector final : public UiVisitor {
  public:
    explicit HitCollector(Vector2 point) : point_(point) {}
    void Visit(Graphic& graphic, const UiPlacement& placement) override {
        if (placement.Contains(point_) && graphic.CatchesTouches())
            hits.push_back(&graphic);
    }
    std::vector<Graphic*> hits;

  private:
    Vector2 point_;
};

}  // namespace

std::vector<Graphic*> UiRaycaster::Raycast(Vector2 canvasPoint) {
    traversal_.CollectCanvases(engine_);
    HitCollector collector(canvasPoint);
    traversal_.Visit(collector);
    // The walk meets lower graphics first; reversing puts the topmost at the front.
    std::reverse(collector.hits.begin(), collector.hits.end());
    return std::move(collector.hits);
}

}  // namespace engine
