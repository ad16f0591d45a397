#pragma once
// What a frame need not draw: every draw's opaque part, in draw order, and whether a draw
// lies wholly under the opaque part of a later one. An opaque full-screen picture hides the
// clear and all before it; a dialog's frame hides the scene behind its middle.
//
// Canvas pixels, origin bottom-left. Rectangles are kept conservative: a draw's bounds grow
// and an opaque part shrinks by the pixels that rounding and filtering may move.

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Occlusion {
  public:
    // Pixels a draw may touch beyond its exact rectangle, and an opaque part may lose at its
    // edges (the software renderer truncates corners and sizes; linear filtering mixes the
    // opaque edge with what lies outside it).
    static constexpr float kMargin = 2;

    void Clear() { hiders_.clear(); }
    // The `order`-th draw of the frame paints `opaque` (the part of `drawn` it covers with
    // opaque pixels) over whatever lay there. Sides that reach the canvas's edges, at whole
    // pixels, are not shrunk: nothing lies beyond them.
    void AddOpaque(size_t order, const Rect& opaque, Size canvas);
    // Whether the `order`-th draw, touching at most `bounds`, is hidden by a later one.
    bool Hides(size_t order, const Rect& bounds) const;
    // The axis-aligned box round `rect` turned by `degrees` about `pivot` (a fraction of it),
    // grown by kMargin: what a draw of it may touch.
    static Rect Bounds(const Rect& rect, float degrees = 0, Vector2 pivot = {0.5f, 0.5f});

  private:
    struct Hider {
        size_t order;
        float left, bottom, right, top;  // edges, so a side can lie at infinity
    };
    std::vector<Hider> hiders_;
};

}  // namespace engine
