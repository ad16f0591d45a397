#pragma once
// Glow over the finished frame: the bright parts are picked out at a reduced resolution,
// blurred, scaled by the intensity and added back. Runs on the CPU so it behaves the same on
// the software renderer as on a window; intensity 0 skips everything, reading no pixels.

#include <SDL.h>

#include <vector>

#include "engine/render/Painter.h"
#include "engine/render/TexturePtr.h"

namespace engine::render {

struct BloomSettings {
    float threshold = 0.8f;  // brightness (max channel, 0..1) below which nothing glows
    int downscale = 4;       // canvas pixels per glow pixel, each way
    int blurRadius = 6;      // in glow pixels
    int blurPasses = 2;      // box passes; two look close to a Gaussian
};

class Bloom {
  public:
    // Holds a texture of `renderer`: destroy the bloom before the display.
    explicit Bloom(SDL_Renderer* renderer, BloomSettings settings = {});
    Bloom(const Bloom&) = delete;
    Bloom& operator=(const Bloom&) = delete;

    // Components raise this frame by frame; the frame loop applies it after the canvases.
    float intensity = 0;

    void Apply(Painter& painter);

  private:
    void Extract(Size canvas);
    void Blur(int width, int height);
    void Composite(Painter& painter, int width, int height);

    BloomSettings settings_;
    std::vector<Uint32> frame_;
    std::vector<Uint32> sums_;    // rgb block sums at glow resolution
    std::vector<float> glow_;     // rgb triples at glow resolution
    std::vector<float> scratch_;  // blur's other buffer
    std::vector<Uint32> packed_;
    SDL_Renderer* renderer_;
    TexturePtr texture_;
    Size textureSize_;
};

}  // namespace engine::render
