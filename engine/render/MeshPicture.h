#pragma once
// Textured meshes kept as one picture in render targets of their own, drawn again only when
// they change visibly: a point moved a pixel or more since, another texture, another
// opacity, or a render reset that lost the targets. A still or barely moving character then
// costs two copies a frame instead of her triangles, SDL's slowest path.
//
// The targets hold premultiplied colour, which SDL's software renderer cannot blend as it
// is, so the picture goes on in two copies of standard modes: its coverage darkens what
// lies under it (the picture tinted black, blended), then its colour, opaque, is added.
//
// Holds textures of the renderer it is updated with: destroy it before that renderer.

#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Painter.h"
#include "engine/render/TexturePtr.h"

namespace engine::render {

struct Mesh {
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;  // canvas pixels, y down, as SDL_RenderGeometry takes
    std::vector<int> indices;
};

class MeshPicture {
  public:
    static constexpr float kVisibleMove = 1;  // canvas pixels
    static constexpr int kBoxStep = 32;       // the targets grow and shrink in these steps

    // Renders `meshes` into the targets unless the picture there shows them already;
    // `resets` counts the renderer's resets so far. Keeps the renderer's target, viewport
    // and clip as they were.
    void Update(SDL_Renderer* renderer, Size canvas, const std::vector<Mesh>& meshes, int resets);
    // Puts the picture on the canvas (nothing when the meshes cover none of it).
    void Draw(Painter& painter) const;
    // Renders into the targets so far.
    int Renders() const { return renders_; }

  private:
    bool Shows(const std::vector<Mesh>& meshes, const SDL_Rect& box, int resets) const;
    void Render(SDL_Renderer* renderer, const std::vector<Mesh>& meshes, const SDL_Rect& box);

    TexturePtr coverage_;  // premultiplied colour and coverage
    TexturePtr colour_;    // the same colour, opaque, added
    SDL_Rect box_{};       // canvas pixels, y down, the targets' place
    std::vector<Mesh> shown_;
    std::vector<SDL_Vertex> moved_;  // scratch: a mesh moved into the box
    int resets_ = -1;
    int renders_ = 0;
};

}  // namespace engine::render
