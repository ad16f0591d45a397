#pragma once
// Fits the portrait canvas into whatever the window offers, keeping its aspect with black bars,
// and maps window or touch positions onto canvas pixels. Pure arithmetic, so every window size
// and HiDPI scale can be checked without a display.

#include <SDL.h>

#include "engine/core/Math.h"

namespace engine::render {

class Letterbox {
  public:
    Letterbox() = default;
    // window: size in window points (what mouse events use); output: the renderer's drawable
    // pixels (larger than window on HiDPI screens); aspect: the canvas shape, e.g. 540x960.
    static Letterbox Fit(Size window, Size output, Size aspect);

    // The canvas inside the output, in output pixels with SDL's top-left origin.
    const SDL_Rect& CanvasRect() const { return canvas_; }
    Size CanvasSize() const { return {canvas_.w, canvas_.h}; }
    // Output pixels per window point.
    float PixelDensity() const { return density_; }

    // Window points (origin top-left) to canvas pixels (origin bottom-left). Positions on the
    // bars map outside 0..size; the input layer decides what to do with them.
    Vector2 WindowToCanvas(float windowX, float windowY) const;
    // The other way: canvas pixels (origin bottom-left) to window points (origin top-left).
    Vector2 CanvasToWindow(Vector2 canvas) const;
    // SDL touch events give positions normalised to the window.
    Vector2 TouchToCanvas(float normalizedX, float normalizedY) const;

  private:
    Size window_;
    SDL_Rect canvas_{0, 0, 0, 0};
    float density_ = 1;
};

}  // namespace engine::render
