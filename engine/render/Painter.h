#pragma once
// The drawing calls the scene renderer uses, in canvas pixels (origin bottom-left, y up,
// angles counter-clockwise). Draw order is the caller's: each call paints over the last.

#include <SDL.h>

#include <optional>

#include "engine/core/Math.h"

namespace engine::render {

struct DrawParams {
    float rotationDegrees = 0;  // counter-clockwise, about the pivot
    Vector2 pivot{0.5f, 0.5f};  // fraction of the rectangle, from its bottom-left corner
    Color tint{1, 1, 1, 1};
    float opacity = 1;
    bool flipX = false;
    bool flipY = false;
};

class Painter {
  public:
    // canvas: the renderer's current viewport size; the display keeps the viewport on the
    // letterboxed canvas.
    Painter(SDL_Renderer* renderer, Size canvas) : renderer_(renderer), canvas_(canvas) {}

    SDL_Renderer* Renderer() const { return renderer_; }
    Size CanvasSize() const { return canvas_; }

    void Clear(Color color);
    // Turns about `pivot`, a fraction of the rectangle from its bottom-left corner.
    void FillRect(const Rect& rect, Color color, float rotationDegrees = 0,
                  Vector2 pivot = {0.5f, 0.5f});
    void DrawTexture(SDL_Texture* texture, const Rect& rect, const DrawParams& params = {});
    // Later draws only touch pixels inside `clip` (canvas pixels); none: the whole canvas.
    void SetClip(const std::optional<Rect>& clip);

    static Uint8 ToByte(float channel);

  private:
    SDL_Renderer* renderer_;
    Size canvas_;
    std::optional<Rect> clip_;
};

}  // namespace engine::render
