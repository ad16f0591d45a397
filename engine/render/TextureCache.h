#pragma once
// Sprite textures by file path. SVGs are rasterised at the pixel size they are drawn (rounded
// up to a step, so a scale animation reuses a few rasters instead of making one per frame);
// PNGs are loaded once at their own size. Everything stays until the cache is destroyed or
// cleared. A file that cannot be read throws with its path.

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "engine/render/TexturePtr.h"

namespace engine::render {

class TextureCache {
  public:
    static constexpr int kRasterStep = 16;

    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture to draw `path` at `drawnPixels` (ignored for PNGs).
    SDL_Texture* Get(const std::string& path, Size drawnPixels);
    // The image's own size in pixels (an SVG's intrinsic size), for a sprite's drawing size.
    Size NaturalSize(const std::string& path);
    void Clear();

    // Rasters and file loads done so far; lets tests and benchmarks see the cache working.
    int LoadCount() const { return loads_; }
    static Size RasterSize(Size drawnPixels);

  private:
    struct Svg;

    Svg& LoadSvg(const std::string& path);
    TexturePtr RasteriseSvg(const std::string& path, Svg& svg, Size pixels);
    TexturePtr LoadPng(const std::string& path);

    SDL_Renderer* renderer_;
    std::map<std::string, std::unique_ptr<Svg>> svgs_;
    std::map<std::pair<std::string, std::pair<int, int>>, TexturePtr> textures_;
    int loads_ = 0;
};

}  // namespace engine::render
