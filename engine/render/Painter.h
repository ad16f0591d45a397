#pragma once
// The drawing calls the scene renderer uses, in canvas pixels (origin bottom-left, y up,
// angles counter-clockwise). Draw order is the caller's: each call paints over the last.

#include <SDL.h>

#include <cstdint>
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

// A fingerprint of the calls that drew a frame so far: a frame drawn with the same calls,
// in the same order, from the same textures gets the same value. Lets post-processing keep
// what it worked out from a frame that did not change instead of reading it back again.
class FrameSignature {
  public:
    void Reset() { hash_ = kOffset; }
    uint64_t Value() const { return hash_; }
    void Mix(uint64_t value);
    void Mix(float value);

  private:
    static constexpr uint64_t kOffset = 14695981039346656037ull;  // FNV-1a
    uint64_t hash_ = kOffset;
};

class Painter {
  public:
    // canvas: the renderer's current viewport size; the display keeps the viewport on the
    // letterboxed canvas. With a `signature`, every call is noted in it.
    Painter(SDL_Renderer* renderer, Size canvas, FrameSignature* signature = nullptr)
        : renderer_(renderer), canvas_(canvas), signature_(signature) {}
    // Notes every call in `signature` and draws nothing: what a frame would draw, to tell
    // whether it would show anything new.
    static Painter Recorder(Size canvas, FrameSignature* signature) {
        return Painter(nullptr, canvas, signature);
    }

    // None for a recorder.
    SDL_Renderer* Renderer() const { return renderer_; }
    bool Records() const { return renderer_ == nullptr; }
    Size CanvasSize() const { return canvas_; }
    // The frame's fingerprint so far; none for a painter that keeps no signature.
    std::optional<uint64_t> Signature() const {
        return signature_ ? std::optional(signature_->Value()) : std::nullopt;
    }

    void Clear(Color color);
    // Turns about `pivot`, a fraction of the rectangle from its bottom-left corner.
    void FillRect(const Rect& rect, Color color, float rotationDegrees = 0,
                  Vector2 pivot = {0.5f, 0.5f});
    void DrawTexture(SDL_Texture* texture, const Rect& rect, const DrawParams& params = {});
    // Later draws only touch pixels inside `clip` (canvas pixels); none: the whole canvas.
    void SetClip(const std::optional<Rect>& clip);

    // For a texture drawn again after its pixels changed in place (a picture re-rendered
    // into the same render target): `version` tells the two draws apart.
    void NoteContent(uint64_t version) { Note(uint64_t{5}, version); }

    static Uint8 ToByte(float channel);

  private:
    template <class... V>
    void Note(V... values) {
        if (signature_)
            (signature_->Mix(values), ...);
    }
    void Note(const Rect& rect) { Note(rect.x, rect.y, rect.width, rect.height); }
    void Note(Color color) { Note(color.r, color.g, color.b, color.a); }

    SDL_Renderer* renderer_;
    Size canvas_;
    FrameSignature* signature_;
    std::optional<Rect> clip_;
};

}  // namespace engine::render
