#pragma once
// Sprite textures by file path. SVGs are rasterised at the pixel size they are first drawn,
// so a picture at rest is copied, not scaled, every frame; sizes within a step of it share
// that raster, so a scale animation reuses a few rasters instead of making one per frame.
// PNGs are loaded once at their own size. Everything stays until the cache is destroyed or
// told to forget its textures. A file that cannot be read throws with its path. An SVG
// raster knows its opaque part (OpaqueArea.h); one opaque all over is copied rather than
// blended (SDL_BLENDMODE_NONE).
//
// With a fill budget an SVG is drawn in bands of rows, as many as the budget allows, and the
// texture comes out once its last band is done; the bands drawn so far wait for the next call.

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/Math.h"
#include "engine/render/FillBudget.h"
#include "engine/render/TexturePtr.h"

namespace engine {
class SvgDocument;
}

namespace engine::render {

class TextureCache {
  public:
    static constexpr int kRasterStep = 16;
    static constexpr int kBandRows = 64;

    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture to draw `path` at `drawnPixels` (ignored for PNGs); none yet when `budget`
    // leaves no time for it or ends before its last band.
    SDL_Texture* Get(const std::string& path, Size drawnPixels, FillBudget* budget = nullptr);
    // The image's own size in pixels (an SVG's intrinsic size), for a sprite's drawing size.
    Size NaturalSize(const std::string& path);
    // The opaque part of a texture this cache made, in fractions of it; none for a PNG.
    std::optional<Rect> OpaqueArea(SDL_Texture* texture) const;
    // Lets every texture go (after a render reset they may show nothing); the next Get
    // makes each again from its file. Parsed SVG documents stay.
    void ForgetTextures();

    // Rasters and file loads finished so far; lets tests and benchmarks see the cache working.
    int LoadCount() const { return loads_; }

  private:
    struct Raster;
    using Key = std::pair<std::string, std::pair<int, int>>;

    SvgDocument& LoadSvg(const std::string& path);
    // Draws bands while `budget` allows; the texture once the last one is done.
    TexturePtr RasteriseSvg(const std::string& path, SvgDocument& svg, Raster& raster,
                            FillBudget* budget);
    TexturePtr LoadPng(const std::string& path);

    SDL_Renderer* renderer_;
    std::map<std::string, std::unique_ptr<SvgDocument>> svgs_;
    std::map<Key, TexturePtr> textures_;
    std::map<Key, std::unique_ptr<Raster>> unfinished_;
    std::unordered_map<SDL_Texture*, Rect> opaqueAreas_;
    int loads_ = 0;
};

}  // namespace engine::render
