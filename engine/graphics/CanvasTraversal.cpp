/*
 * Works out where each enabled graphic is drawn and hands it to a visitor. CollectCanvases has to
 * run before Visit, which follows the raw canvas pointers it stored, so those canvases must still
 * exist by then. On the way down the tree, scale, rotation and opacity accumulate and clips
 * narrow, while an Affine carries the transform of the objects above.
 */
#include "engine/graphics/CanvasTraversal.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/graphics/SortingOrder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine {

// Maps layout positions (canvas units, before any transform) to where they are drawn.
struct CanvasTraversal::Affine {
    // A row each for x and y: x becomes a * x + b * y + tx. The defaults leave a point where it
    // is.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    // This transform after turning and scaling about `pivot`.
    Affine About(Vector2 pivot, float degrees, Vector2 scale) const {
        const float radians = degrees * kDegToRad;
        const float cs = std::cos(radians), sn = std::sin(radians);
        // Local: p -> pivot + R * S * (p - pivot).
        const float la = cs * scale.x, lb = -sn * scale.y, lc = sn * scale.x, ld = cs * scale.y;
        // Chosen so that the pivot maps to itself: with pivot (10, 0), scale 2 and no turn, la is
        // 2 and ltx is 10 - 20 = -10, so x = 10 gives 20 - 10 = 10.
        const float ltx = pivot.x - (la * pivot.x + lb * pivot.y);
        const float lty = pivot.y - (lc * pivot.x + ld * pivot.y);
        // The product applies the local step first and this transform after it; swapping the
        // factors would turn children about the wrong point.
        return {a * la + b * lc, a * lb + b * ld,        c * la + d * lc,
                c * lb + d * ld, a * ltx + b * lty + tx, c * ltx + d * lty + ty};
    }
};

bool UiPlacement::Contains(Vector2 point) const {
    // Turning the point back by the rotation lets a plain rectangle test decide. The clip is not
    // rotated, so it gets the original point.
    const Vector2 pivotPoint{rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y};
    const Vector2 local = RotateZ(point - pivotPoint, -rotation) + pivotPoint;
    return rect.Contains(local) && (!clip || clip->Contains(point));
}

void CanvasTraversal::CollectCanvases(Engine& engine) {
    canvases_.clear();
    for (auto& root : engine.ActiveScene().Roots())
        CollectFrom(*root);
    for (auto& root : engine.PersistentScene().Roots())
        CollectFrom(*root);
    SortBySortingOrder(canvases_);
}

void CanvasTraversal::CollectFrom(GameObject& object) {
    if (!object.ActiveSelf() || object.IsDestroyed())
        return;
    if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->Enabled()) {
        // A canvas inside a canvas is drawn as part of it.
        canvases_.push_back(canvas);
        return;
    }
    for (auto& child : object.Children())
        CollectFrom(*child);
}

void CanvasTraversal::Visit(UiVisitor& visitor) const {
    for (Canvas* canvas : canvases_) {
        GameObject& object = canvas->gameObject();
        float alpha = 1;
        // Starts at the parent, because VisitObject multiplies in the canvas object's own group
        // and it would otherwise count twice.
        for (const GameObject* above = object.Parent(); above; above = above->Parent()) {
            if (auto* group = above->GetComponent<CanvasGroup>(); group && group->Enabled()) {
                alpha *= group->alpha;
            }
        }
        VisitObject(object, Affine{}, {1, 1}, 0, alpha, std::nullopt, visitor);
    }
}

void CanvasTraversal::VisitObject(GameObject& object, const Affine& parent, Vector2 scale,
                                  float rotation, float alpha, const std::optional<Rect>& clip,
                                  UiVisitor& visitor) const {
    if (!object.ActiveSelf() || object.IsDestroyed())
        return;
    if (auto* group = object.GetComponent<CanvasGroup>(); group && group->Enabled()) {
        alpha *= group->alpha;
    }
    const Rect layout = object.WorldRect();
    const Vector2 pivot = object.Layout().pivot;
    const Vector2 pivotPoint{layout.x + layout.width * pivot.x, layout.y + layout.height * pivot.y};
    const Vector3 localScale = object.LocalScale();
    scale = scale * Vector2{localScale.x, localScale.y};
    rotation += object.LocalRotation();

    UiPlacement placement;
    // The parents' transform is enough here, since an object's own turn and scale leave its pivot
    // in place.
    const Vector2 drawnPivot = parent.Apply(pivotPoint);
    // A mirroring scale must not give a negative size: -2 on a width of 100 gives 200.
    const float width = layout.width * std::abs(scale.x);
    const float height = layout.height * std::abs(scale.y);
    placement.rect = {drawnPivot.x - width * pivot.x, drawnPivot.y - height * pivot.y, width,
                      height};
    placement.layoutSize = {layout.width, layout.height};
    placement.pivot = pivot;
    placement.rotation = rotation;
    placement.groupAlpha = alpha;
    placement.clip = clip;
    for (auto& component : object.Components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get());
            graphic && graphic->Enabled() && !graphic->IsDestroyed()) {
            visitor.Visit(*graphic, placement);
        }
    }
    if (object.Children().empty())
        return;
    // Takes only the local rotation and scale, as the parent transform already holds those from
    // above.
    const Affine mine =
        parent.About(pivotPoint, object.LocalRotation(), {localScale.x, localScale.y});
    std::optional<Rect> inner = clip;
    // Narrows the clip for the children only; the object's own graphics were visited with the
    // outer one. A mask inside a mask leaves the overlap of both.
    if (auto* mask = object.GetComponent<RectMask>(); mask && mask->Enabled())
        inner = clip ? clip->Intersection(placement.rect) : placement.rect;
    for (auto& child : object.Children()) {
        VisitObject(*child, mine, scale, rotation, alpha, inner, visitor);
    }
}

}  // namespace engine
