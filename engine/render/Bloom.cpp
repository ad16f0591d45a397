/*
 * Apply has two paths. With a recording painter, Plan only notes values that stand for the glow's
 * look. With a drawing painter, a stale glow is rebuilt by reading the frame back, then Extract
 * and Blur, and Composite adds the glow to the canvas on every call with a positive intensity. The
 * glow is kept between calls together with the signature and canvas size it came from, and both
 * paths compare against these.
 */
#include "engine/render/Bloom.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine::render {

Bloom::Bloom(SDL_Renderer* renderer, BloomSettings settings)
    : settings_(settings), renderer_(renderer) {
    if (renderer_ == nullptr)
        throw std::invalid_argument("Bloom: no renderer");
    // Downscale is used as a divisor and the blur window is 2 * radius + 1 cells wide, so neither
    // may fall below these limits.
    if (settings_.downscale < 1 || settings_.blurRadius < 0 || settings_.blurPasses < 0 ||
        settings_.refreshFrames < 1) {
        throw std::invalid_argument(
            "Bloom: downscale and refresh frames must be at least 1, blur radius and passes "
            "not negative");
    }
}

void Bloom::Apply(Painter& painter) {
    if (painter.Records()) {
        Plan(painter);
        return;
    }
    // Counted before the intensity test, so frames without a glow also use up the wait between
    // read-backs.
    ++framesSinceReadBack_;
    // Written as a negation so that a NaN intensity is skipped as well.
    if (!(intensity > 0))
        return;
    // The texture belongs to `renderer_` and cannot be drawn with another one.
    if (painter.Renderer() != renderer_) {
        throw std::invalid_argument("Bloom: painter draws with another renderer");
    }
    const Size canvas = painter.CanvasSize();
    const int ds = settings_.downscale;
    // Rounded up so a partial block at the edge still gets a cell: 10 pixels at downscale 4 make 3
    // cells. Extract must use the same sizes, since Blur and Composite index its result with
    // these.
    const int width = (canvas.w + ds - 1) / ds;
    const int height = (canvas.h + ds - 1) / ds;

    if (GlowIsStale(painter)) {
        frame_.resize(static_cast<size_t>(canvas.w) * canvas.h);
        // With the viewport on the canvas, a null rectangle reads exactly the canvas.
        if (SDL_RenderReadPixels(painter.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                 frame_.data(), canvas.w * 4) != 0) {
            throw std::runtime_error(std::string("Bloom: SDL_RenderReadPixels failed: ") +
                                     SDL_GetError());
        }
        // The bookkeeping follows a successful read: if the read throws, the count, signature and
        // canvas size still describe the older glow.
        ++readBacks_;
        framesSinceReadBack_ = 0;
        glowSignature_ = painter.Signature();
        glowCanvas_ = canvas;
        Extract(canvas);
        Blur(width, height);
    }
    Composite(painter, width, height);
}

// The glow changes what shows with its intensity, with every read-back, and while the kept
// glow is not yet the one of the frame under it.
void Bloom::Plan(Painter& painter) {
    if (!(intensity > 0))
        return;
    // While this holds, the growing counter below makes each plan's notes differ from the last, so
    // a still picture goes on counting as changed until a read-back has caught up with it.
    const bool behind = glow_.empty() || glowCanvas_ != painter.CanvasSize() ||
                        glowSignature_ != painter.Signature();
    // The intensity's bits, not its rounded value: any change of the glow counts. (memcpy,
    // since the web build's libc++ has no std::bit_cast.)
    uint32_t bits = 0;
    static_assert(sizeof bits == sizeof intensity);
    std::memcpy(&bits, &intensity, sizeof bits);
    painter.NoteContent(bits);
    painter.NoteContent(static_cast<uint64_t>(readBacks_));
    if (behind)
        painter.NoteContent(++catchingUp_);
}

// A painter without a signature cannot tell a changed frame: its glow is always new.
bool Bloom::GlowIsStale(const Painter& painter) const {
    // No glow yet, or one of another canvas size, cannot be drawn over this frame, so the wait of
    // `refreshFrames` does not apply.
    if (glow_.empty() || glowCanvas_ != painter.CanvasSize())
        return true;
    const std::optional<uint64_t> now = painter.Signature();
    if (!now)
        return true;
    // With refreshFrames 3, a read-back sets the count to 0, the next two calls raise it to 1 and
    // 2 and reuse the glow, and the third may read again.
    return *now != glowSignature_ && framesSinceReadBack_ >= settings_.refreshFrames;
}

// Averages each block and keeps only what lies above the threshold, scaled so that a colour
// keeps its hue while it glows.
void Bloom::Extract(Size canvas) {
    const int ds = settings_.downscale;
    const int width = (canvas.w + ds - 1) / ds;
    const int height = (canvas.h + ds - 1) / ds;
    // Integer sums: a block of 4x4 bytes cannot overflow, and this loop sees every pixel.
    sums_.assign(static_cast<size_t>(width) * height * 3, 0);
    for (int y = 0; y < canvas.h; ++y) {
        const Uint32* row = &frame_[static_cast<size_t>(y) * canvas.w];
        Uint32* out = &sums_[static_cast<size_t>(y / ds) * width * 3];
        for (int x = 0; x < canvas.w; ++x) {
            const Uint32 p = row[x];
            Uint32* cell = out + (x / ds) * 3;
            cell[0] += (p >> 16) & 0xFF;
            cell[1] += (p >> 8) & 0xFF;
            cell[2] += p & 0xFF;
        }
    }
    glow_.resize(sums_.size());
    const float threshold = settings_.threshold;
    for (int y = 0; y < height; ++y) {
        // Blocks at the right and bottom edges can be smaller, so each is averaged over its real
        // pixel count: for 10 pixels at downscale 4 the third cell covers only 2 columns.
        const int rows = std::min(ds, canvas.h - y * ds);
        for (int x = 0; x < width; ++x) {
            const int cols = std::min(ds, canvas.w - x * ds);
            const size_t at = (static_cast<size_t>(y) * width + x) * 3;
            float* cell = &glow_[at];
            const float scale = 1.0f / (255.0f * static_cast<float>(rows * cols));
            const float r = static_cast<float>(sums_[at]) * scale;
            const float g = static_cast<float>(sums_[at + 1]) * scale;
            const float b = static_cast<float>(sums_[at + 2]) * scale;
            const float brightness = std::max({r, g, b});
            // One factor for all three channels keeps their ratios. At threshold 0.8, a red of 0.9
            // with green 0.45 gives keep 0.111, leaving 0.1 and 0.05. A black block at threshold 0
            // takes the zero branch and avoids 0 / 0.
            const float keep =
                brightness > threshold ? (brightness - threshold) / brightness : 0.0f;
            cell[0] = r * keep;
            cell[1] = g * keep;
            cell[2] = b * keep;
        }
    }
}

void Bloom::Blur(int width, int height) {
    const int radius = settings_.blurRadius;
    if (radius == 0)
        return;
    scratch_.resize(glow_.size());
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    // One box pass along a line of `count` cells `stride` floats apart, edges clamped.
    auto pass = [&](const float* in, float* out, int count, int stride) {
        for (int c = 0; c < 3; ++c) {
            // The first window is centred on cell 0, and cells before the line repeat its edge: at
            // radius 2 the sum is three times cell 0 plus cells 1 and 2.
            float sum = 0;
            for (int i = -radius; i <= radius; ++i) {
                sum += in[std::clamp(i, 0, count - 1) * stride + c];
            }
            for (int i = 0; i < count; ++i) {
                out[i * stride + c] = sum * norm;
                // Sliding the window adds the cell that enters and drops the one that leaves, so
                // the cost per cell does not grow with the radius. `in` and `out` must be
                // different buffers, because cells already passed are read again here.
                sum += in[std::min(i + radius + 1, count - 1) * stride + c] -
                       in[std::max(i - radius, 0) * stride + c];
            }
        }
    };
    // Rows go from glow_ to scratch_ and columns come back, so the result is in glow_ after any
    // number of passes.
    for (int n = 0; n < settings_.blurPasses; ++n) {
        for (int y = 0; y < height; ++y) {
            const size_t start = static_cast<size_t>(y) * width * 3;
            pass(&glow_[start], &scratch_[start], width, 3);
        }
        for (int x = 0; x < width; ++x) {
            // A step down a column is one whole row of rgb triples, hence the stride.
            pass(&scratch_[static_cast<size_t>(x) * 3], &glow_[static_cast<size_t>(x) * 3], height,
                 width * 3);
        }
    }
}

void Bloom::Composite(Painter& painter, int width, int height) {
    SDL_Renderer* renderer = renderer_;
    // Made on first use, after ForgetTexture, and when the glow's size changes.
    if (texture_ == nullptr || textureSize_ != Size{width, height}) {
        texture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, width, height));
        if (texture_ == nullptr) {
            throw std::runtime_error(std::string("Bloom: SDL_CreateTexture failed: ") +
                                     SDL_GetError());
        }
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_ADD);
        SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear);
        textureSize_ = {width, height};
    }
    packed_.resize(static_cast<size_t>(width) * height);
    // Intensity is applied here and not in the kept glow, so it can change each frame without a
    // read-back.
    const float gain = intensity * 255.0f;
    for (size_t i = 0; i < packed_.size(); ++i) {
        auto channel = [&](int c) {
            // The half rounds to the nearest step and the cap stops bright cells from spilling
            // into the next channel: 0.6 at intensity 2 would be 306 and becomes 255.
            return static_cast<Uint32>(std::min(255.0f, glow_[i * 3 + c] * gain + 0.5f));
        };
        packed_[i] = 0xFF000000u | (channel(0) << 16) | (channel(1) << 8) | channel(2);
    }
    SDL_UpdateTexture(texture_.get(), nullptr, packed_.data(), width * 4);
    // Adding black changes nothing: only the bands of rows that glow are copied, each as
    // wide as its glow, a cell wider on every side for the filtering's sake.
    const Size canvas = painter.CanvasSize();
    // Taken from the real sizes instead of the downscale, so the texture spans exactly the canvas:
    // 10 pixels over 3 cells give 3.33 pixels each.
    const float sx = static_cast<float>(canvas.w) / static_cast<float>(width);
    const float sy = static_cast<float>(canvas.h) / static_cast<float>(height);
    auto copy = [&](int x0, int x1, int y0, int y1) {
        x0 = std::max(0, x0 - 1), x1 = std::min(width, x1 + 1);
        y0 = std::max(0, y0 - 1), y1 = std::min(height, y1 + 1);
        const SDL_Rect from{x0, y0, x1 - x0, y1 - y0};
        const SDL_FRect to{static_cast<float>(x0) * sx, static_cast<float>(y0) * sy,
                           static_cast<float>(x1 - x0) * sx, static_cast<float>(y1 - y0) * sy};
        if (SDL_RenderCopyF(renderer, texture_.get(), &from, &to) != 0) {
            throw std::runtime_error(std::string("Bloom: SDL_RenderCopyF failed: ") +
                                     SDL_GetError());
        }
    };
    constexpr Uint32 kBlack = 0xFF000000u;
    int bandTop = -1, bandLeft = width, bandRight = 0;
    // One step past the last row, where the row counts as empty, closes a band that reaches the
    // bottom edge.
    for (int y = 0; y <= height; ++y) {
        int left = width, right = 0;
        if (y < height) {
            const Uint32* row = &packed_[static_cast<size_t>(y) * width];
            for (int x = 0; x < width; ++x) {
                if (row[x] != kBlack) {
                    left = std::min(left, x);
                    right = x + 1;
                }
            }
        }
        if (right > left) {
            if (bandTop < 0)
                bandTop = y;
            bandLeft = std::min(bandLeft, left);
            bandRight = std::max(bandRight, right);
        } else if (bandTop >= 0) {
            // If rows 3 to 5 glow in columns 4 to 6, row 6 triggers copy(4, 7, 3, 6), which widens
            // to columns 3 to 7 and rows 2 to 6.
            copy(bandLeft, bandRight, bandTop, y);
            bandTop = -1, bandLeft = width, bandRight = 0;
        }
    }
}

}  // namespace engine::render
