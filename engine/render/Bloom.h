#pragma once
// Glow over the finished frame: the bright parts are picked out at a reduced resolution,
// blurred, scaled by the intensity and added back. Runs on the CPU so it behaves the same on
// the software renderer as on a window; intensity 0 skips everything, reading no pixels.
//
// Picking out the bright parts reads the frame back from the renderer, which stalls a GPU.
// So the blurred glow is kept and only worked out again when the frame under it changed
// (by its FrameSignature), and then at most every `refreshFrames` frames: a raised
// intensity over a still picture reads nothing, and a soft glow that trails moving things by
// a frame or two does not show.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/Painter.h"
#include "engine/render/TexturePtr.h"

namespace engine::render {

struct BloomSettings {
    float threshold = 0.8f;  // brightness (max channel, 0..1) below which nothing glows
    int downscale = 4;       // canvas pixels per glow pixel, each way
    int blurRadius = 6;      // in glow pixels
    int blurPasses = 2;      // box passes; two look close to a Gaussian
    int refreshFrames = 3;   // frames at least between two read-backs of a changing frame
};

class Bloom {
  public:
    // Holds a texture of `renderer`: destroy the bloom before the display.
    explicit Bloom(SDL_Renderer* renderer, BloomSettings settings = {});
    Bloom(const Bloom&) = delete;
    Bloom& operator=(const Bloom&) = delete;

    // Components raise this frame by frame; the frame loop applies it after the canvases.
    float intensity = 0;

    // With a recorder, notes what the glow would change and draws nothing.
    void Apply(Painter& painter);
    // Lets its texture go (after a render reset); the next Apply makes another.
    void ForgetTexture() { texture_.reset(); }
    // Frames read back so far (tests and benchmarks).
    int ReadBacks() const { return readBacks_; }

  private:
    void Plan(Painter& painter);
    bool GlowIsStale(const Painter& painter) const;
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
    // What the kept glow was worked out from.
    std::optional<uint64_t> glowSignature_;
    Size glowCanvas_;
    int framesSinceReadBack_ = 0;
    int readBacks_ = 0;
    uint64_t catchingUp_ = 0;  // frames planned while the kept glow was behind
};

}  // namespace engine::render
