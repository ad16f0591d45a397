#pragma once
// The user-interface graphics in draw order: every active canvas by sortingOrder (ties in
// scene order), and in each its subtree in hierarchy order, parents before children. The
// renderer draws in this order and the raycaster tests touches in its reverse, so what is
// seen on top is what is touched first.

#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Graphic;

// Where a graphic is drawn, in canvas units (540x960, y up).
struct UiPlacement {
    Rect rect;                  // the layout rectangle with the objects' scales applied
    Vector2 layoutSize;         // the layout rectangle's own size, before any scale
    Vector2 pivot{0.5f, 0.5f};  // fraction of rect; rotation turns about it
    float rotation = 0;         // degrees counter-clockwise
    float groupAlpha = 1;       // the canvas groups' opacity above and on the object
    std::optional<Rect> clip;   // under a RectMask: only this part is drawn and touched

    // Whether a canvas point lies on the rotated rectangle, inside the clip.
    bool Contains(Vector2 point) const;
    // Whether any of it can show: false when it lies wholly outside its clip.
    bool Visible() const { return !clip || clip->Overlaps(rect); }
};

class UiVisitor {
  public:
    virtual void Visit(Graphic& graphic, const UiPlacement& placement) = 0;

  protected:
    ~UiVisitor() = default;
};

class CanvasTraversal {
  public:
    // The active canvases of the loaded scenes (the active scene's first), sorted.
    void CollectCanvases(Engine& engine);
    const std::vector<Canvas*>& Canvases() const { return canvases_; }
    // Every enabled graphic on an active object under the collected canvases.
    void Visit(UiVisitor& visitor) const;

  private:
    struct Affine;
    void CollectFrom(GameObject& object);
    void VisitObject(GameObject& object, const Affine& parent, Vector2 scale, float rotation,
                     float alpha, const std::optional<Rect>& clip, UiVisitor& visitor) const;

    std::vector<Canvas*> canvases_;
};

}  // namespace engine
