#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/core/Math.h"

namespace engine::render {

namespace {

void Check(int result, const char* what) {
    if (result != 0) {
        throw std::runtime_error(std::string("Painter: ") + what + " failed: " + SDL_GetError());
    }
}

}  // namespace

void FrameSignature::Mix(uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash_ ^= (value >> (8 * i)) & 0xFF;
        hash_ *= 1099511628211ull;
    }
}

void FrameSignature::Mix(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Mix(static_cast<uint64_t>(bits));
}

Uint8 Painter::ToByte(float channel) {
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

void Painter::Clear(Color color) {
    Note(uint64_t{1});
    Note(color);
    if (Records())
        return;
    Check(SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b),
                                 ToByte(color.a)),
          "SDL_SetRenderDrawColor");
    // RenderClear ignores the viewport; a filled rectangle keeps the bars black.
    Check(SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE), "SDL_SetRenderDrawBlendMode");
    const SDL_Rect all{0, 0, canvas_.w, canvas_.h};
    Check(SDL_RenderFillRect(renderer_, &all), "SDL_RenderFillRect");
}

void Painter::SetClip(const std::optional<Rect>& clip) {
    if (clip == clip_)
        return;
    clip_ = clip;
    Note(uint64_t{2});
    if (clip)
        Note(*clip);
    if (Records())
        return;
    if (!clip) {
        Check(SDL_RenderSetClipRect(renderer_, nullptr), "SDL_RenderSetClipRect");
        return;
    }
    // Whole pixels that the clip covers at least half of; SDL counts y from the top.
    const int left = static_cast<int>(std::lround(clip->x));
    const int right = static_cast<int>(std::lround(clip->x + clip->width));
    const int top = canvas_.h - static_cast<int>(std::lround(clip->y + clip->height));
    const int bottom = canvas_.h - static_cast<int>(std::lround(clip->y));
    const SDL_Rect pixels{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    Check(SDL_RenderSetClipRect(renderer_, &pixels), "SDL_RenderSetClipRect");
}

void Painter::FillRect(const Rect& rect, Color color, float rotationDegrees, Vector2 pivot) {
    Note(uint64_t{3});
    Note(rect);
    Note(color);
    Note(rotationDegrees, pivot.x, pivot.y);
    if (Records())
        return;
    const SDL_Color sdlColor{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    // Blending an opaque colour changes nothing but the time it takes.
    Check(SDL_SetRenderDrawBlendMode(renderer_,
                                     sdlColor.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND),
          "SDL_SetRenderDrawBlendMode");
    if (rotationDegrees == 0) {
        // A straight rectangle is a fill, many times faster than triangles in software.
        Check(SDL_SetRenderDrawColor(renderer_, sdlColor.r, sdlColor.g, sdlColor.b, sdlColor.a),
              "SDL_SetRenderDrawColor");
        // The pixels whose centres it covers, as the triangles would fill.
        const int left = static_cast<int>(std::lround(rect.x));
        const int right = static_cast<int>(std::lround(rect.x + rect.width));
        const int top = canvas_.h - static_cast<int>(std::lround(rect.y + rect.height));
        const int bottom = canvas_.h - static_cast<int>(std::lround(rect.y));
        const SDL_Rect area{left, top, right - left, bottom - top};
        if (area.w > 0 && area.h > 0)
            Check(SDL_RenderFillRect(renderer_, &area), "SDL_RenderFillRect");
        return;
    }
    // Turned (the spinner, particles, turned UI): geometry.
    const float px = rect.x + rect.width * pivot.x;
    const float py = static_cast<float>(canvas_.h) - (rect.y + rect.height * pivot.y);
    const float radians = rotationDegrees * kDegToRad;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const float lx = (corners[i][0] - pivot.x) * rect.width;
        const float ly = (corners[i][1] - pivot.y) * rect.height;
        // Counter-clockwise on screen, with the screen's y pointing down.
        vertices[i].position = {px + lx * c - ly * s, py - (lx * s + ly * c)};
        vertices[i].color = sdlColor;
        vertices[i].tex_coord = {0, 0};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    Check(SDL_RenderGeometry(renderer_, nullptr, vertices, 4, indices, 6), "SDL_RenderGeometry");
}

void Painter::DrawTexture(SDL_Texture* texture, const Rect& rect, const DrawParams& params) {
    if (texture == nullptr) {
        throw std::invalid_argument("Painter::DrawTexture: no texture");
    }
    Note(uint64_t{4}, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(texture)));
    Note(rect);
    Note(params.tint);
    Note(params.rotationDegrees, params.pivot.x, params.pivot.y, params.opacity);
    Note(static_cast<uint64_t>(params.flipX) | static_cast<uint64_t>(params.flipY) << 1);
    if (Records())
        return;
    const SDL_FRect dst{rect.x, static_cast<float>(canvas_.h) - (rect.y + rect.height), rect.width,
                        rect.height};
    const SDL_FPoint pivot{params.pivot.x * rect.width, (1 - params.pivot.y) * rect.height};
    int flip = SDL_FLIP_NONE;
    if (params.flipX)
        flip |= SDL_FLIP_HORIZONTAL;
    if (params.flipY)
        flip |= SDL_FLIP_VERTICAL;
    Check(SDL_SetTextureColorMod(texture, ToByte(params.tint.r), ToByte(params.tint.g),
                                 ToByte(params.tint.b)),
          "SDL_SetTextureColorMod");
    const Uint8 alpha = ToByte(params.tint.a * params.opacity);
    Check(SDL_SetTextureAlphaMod(texture, alpha), "SDL_SetTextureAlphaMod");
    const bool straight = params.rotationDegrees == 0 && flip == SDL_FLIP_NONE;
    // A texture set to be copied (an opaque one) still blends when it is drawn see-through
    // or turned (its turned corners are clear); the renderer takes the mode when queued.
    SDL_BlendMode own = SDL_BLENDMODE_BLEND;
    Check(SDL_GetTextureBlendMode(texture, &own), "SDL_GetTextureBlendMode");
    const bool blendCopied = own == SDL_BLENDMODE_NONE && (alpha < 255 || !straight);
    if (blendCopied)
        Check(SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND), "SDL_SetTextureBlendMode");
    // The software renderer's rotating path copies through a scratch surface: keep it
    // for draws that need it.
    const int drawn =
        straight ? SDL_RenderCopyF(renderer_, texture, nullptr, &dst)
                 // SDL turns clockwise in its y-down space; ours is counter-clockwise with y up.
                 : SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, -params.rotationDegrees,
                                     &pivot, static_cast<SDL_RendererFlip>(flip));
    if (blendCopied)
        Check(SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE), "SDL_SetTextureBlendMode");
    Check(drawn, straight ? "SDL_RenderCopyF" : "SDL_RenderCopyExF");
}

}  // namespace engine::render
