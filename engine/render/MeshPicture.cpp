/*
 * Caches textured meshes as a picture in two render targets and redraws it only when needed.
 * Update works out the bounding box, asks Shows whether the stored picture still serves, and
 * otherwise drops unfit targets and calls Render, which fills coverage_ and derives colour_ from
 * it. Draw then puts both on the canvas in that order. Update must come before Draw, with the same
 * canvas size, for the picture to be current and in place.
 */
#include "engine/render/MeshPicture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine::render {

namespace {

void Check(int result, const char* what) {
    if (result != 0)
        throw std::runtime_error(std::string("MeshPicture: ") + what + ": " + SDL_GetError());
}

// Floors rather than truncates, so negatives go outward too: with step 32, 69 gives 64 and -1
// gives -32.
int Down(float v, int step) {
    return static_cast<int>(std::floor(v / static_cast<float>(step))) * step;
}

int Up(float v, int step) {
    return static_cast<int>(std::ceil(v / static_cast<float>(step))) * step;
}

// The box round the meshes, a pixel wider for the edges' filtering, on the step grid and
// within the canvas.
SDL_Rect BoxOf(const std::vector<Mesh>& meshes, Size canvas) {
    // Starting inside out, meshes without vertices leave left above right, which yields the empty
    // box.
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const Mesh& mesh : meshes) {
        for (const SDL_Vertex& v : mesh.vertices) {
            left = std::min(left, v.position.x), right = std::max(right, v.position.x);
            top = std::min(top, v.position.y), bottom = std::max(bottom, v.position.y);
        }
    }
    if (left > right)
        return {};
    const int step = MeshPicture::kBoxStep;
    // Points spanning x 70 to 130 widen to 69 and 131 and snap to 64 and 160, a box 96 wide. The
    // coarse grid lets the targets survive many small moves.
    const int x0 = std::max(0, Down(left - 1, step)), y0 = std::max(0, Down(top - 1, step));
    const int x1 = std::min(canvas.w, Up(right + 1, step));
    const int y1 = std::min(canvas.h, Up(bottom + 1, step));
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool SameTargets(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

bool MeshPicture::Shows(const std::vector<Mesh>& meshes, const SDL_Rect& box, int resets) const {
    if (resets != resets_ || !coverage_ || !SameTargets(box, box_) ||
        meshes.size() != shown_.size())
        return false;
    for (size_t m = 0; m < meshes.size(); ++m) {
        const Mesh& now = meshes[m];
        const Mesh& then = shown_[m];
        if (now.texture != then.texture || now.vertices.size() != then.vertices.size() ||
            now.indices != then.indices)
            return false;
        for (size_t i = 0; i < now.vertices.size(); ++i) {
            const SDL_Vertex& a = now.vertices[i];
            const SDL_Vertex& b = then.vertices[i];
            if (a.color.a != b.color.a || a.tex_coord.x != b.tex_coord.x ||
                a.tex_coord.y != b.tex_coord.y ||
                std::abs(a.position.x - b.position.x) >= kVisibleMove ||
                std::abs(a.position.y - b.position.y) >= kVisibleMove)
                return false;
        }
    }
    return true;
}

void MeshPicture::Update(SDL_Renderer* renderer, Size canvas, const std::vector<Mesh>& meshes,
                         int resets) {
    const SDL_Rect box = BoxOf(meshes, canvas);
    if (Shows(meshes, box, resets))
        return;
    if (resets != resets_ || !SameTargets(box, box_)) {
        // A reset may have taken the targets' pixels, or the textures themselves.
        coverage_.reset();
        colour_.reset();
        resets_ = resets;
        box_ = box;
    }
    shown_ = meshes;
    // An empty box has no targets: earlier ones were dropped above because the box changed, so
    // Draw finds coverage_ null and draws nothing.
    if (box.w == 0)
        return;
    Render(renderer, meshes, box);
}

void MeshPicture::Render(SDL_Renderer* renderer, const std::vector<Mesh>& meshes,
                         const SDL_Rect& box) {
    if (!coverage_) {
        coverage_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, box.w, box.h));
        // No alpha of its own: added, it counts as opaque.
        colour_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                        box.w, box.h));
        if (!coverage_ || !colour_)
            Check(-1, "SDL_CreateTexture (render target)");
        Check(SDL_SetTextureBlendMode(colour_.get(), SDL_BLENDMODE_ADD), "SDL_SetTextureBlendMode");
    }
    SDL_Texture* const target = SDL_GetRenderTarget(renderer);
    SDL_Rect viewport, clip;
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_RenderGetClipRect(renderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;

    Check(SDL_SetRenderTarget(renderer, coverage_.get()), "SDL_SetRenderTarget");
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // Starts fully transparent. Blending onto that leaves colour multiplied by alpha: white at
    // alpha 0.5 is stored as 0.5 with coverage 0.5.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    Check(SDL_RenderClear(renderer), "SDL_RenderClear");
    for (const Mesh& mesh : meshes) {
        // The target begins at the box's corner, so a point at x 70 with the box at 64 lands on 6;
        // the caller's mesh stays untouched.
        moved_ = mesh.vertices;
        for (SDL_Vertex& v : moved_) {
            v.position.x -= static_cast<float>(box.x);
            v.position.y -= static_cast<float>(box.y);
        }
        // A picture opaque all over is set to be copied, which would drop a part's opacity.
        SDL_BlendMode own = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(mesh.texture, &own);
        if (own != SDL_BLENDMODE_BLEND)
            SDL_SetTextureBlendMode(mesh.texture, SDL_BLENDMODE_BLEND);
        const int drawn = SDL_RenderGeometry(renderer, mesh.texture, moved_.data(),
                                             static_cast<int>(moved_.size()), mesh.indices.data(),
                                             static_cast<int>(mesh.indices.size()));
        if (own != SDL_BLENDMODE_BLEND)
            SDL_SetTextureBlendMode(mesh.texture, own);
        // Checked only after the blend mode is put back, so a throw leaves the mesh's texture as
        // it was.
        Check(drawn, "SDL_RenderGeometry");
    }
    // The colour target drops the alpha: copied, it keeps the premultiplied colour only.
    Check(SDL_SetRenderTarget(renderer, colour_.get()), "SDL_SetRenderTarget");
    // Drawn last tinted black: copied untinted.
    Check(SDL_SetTextureColorMod(coverage_.get(), 255, 255, 255), "SDL_SetTextureColorMod");
    Check(SDL_SetTextureAlphaMod(coverage_.get(), 255), "SDL_SetTextureAlphaMod");
    // Unblended, the copy replaces every pixel, so the colour target needs no clear; blending is
    // then set again for Draw's darkening copy.
    Check(SDL_SetTextureBlendMode(coverage_.get(), SDL_BLENDMODE_NONE), "SDL_SetTextureBlendMode");
    Check(SDL_RenderCopy(renderer, coverage_.get(), nullptr, nullptr), "SDL_RenderCopy");
    Check(SDL_SetTextureBlendMode(coverage_.get(), SDL_BLENDMODE_BLEND), "SDL_SetTextureBlendMode");

    Check(SDL_SetRenderTarget(renderer, target), "SDL_SetRenderTarget");
    SDL_RenderSetViewport(renderer, &viewport);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    ++renders_;
}

void MeshPicture::Draw(Painter& painter) const {
    if (!coverage_)
        return;
    // Painter rectangles count y from the bottom: on a canvas 960 high, a box at y 64 and 96 high
    // gets y 800.
    const Rect rect{static_cast<float>(box_.x),
                    static_cast<float>(painter.CanvasSize().h - box_.y - box_.h),
                    static_cast<float>(box_.w), static_cast<float>(box_.h)};
    // Darkening must come before adding. Over grey 0.4, white at alpha 0.5 leaves 0.2, then the
    // stored 0.5 brings it to 0.7; the other order would darken the picture itself.
    painter.DrawTexture(coverage_.get(), rect, {.tint = {0, 0, 0, 1}});
    painter.DrawTexture(colour_.get(), rect);
    // Textures and rectangle can stay the same while the pixels change, so the render count marks
    // new content.
    painter.NoteContent(static_cast<uint64_t>(renders_));
}

}  // namespace engine::render
