#include "engine/render/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/platform/SvgRaster.h"
#include "engine/render/OpaqueArea.h"

namespace engine::render {

namespace {

bool IsSvg(const std::string& path) {
    return path.size() >= 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw std::runtime_error("TextureCache: cannot load '" + path + "': " + reason);
}

constexpr int kMaxRaster = 8192;

int Clamped(int pixels) {
    return std::clamp(pixels, 1, kMaxRaster);
}

// The step a drawn size falls in: the rasters of one step are shared.
std::pair<int, int> StepOf(Size pixels, int step) {
    return {(Clamped(pixels.w) + step - 1) / step, (Clamped(pixels.h) + step - 1) / step};
}

// cairo hands out premultiplied pixels; SDL blends straight alpha, so half-transparent edges
// would come out dark without this.
void Unpremultiply(std::vector<Uint32>& pixels) {
    for (Uint32& p : pixels) {
        const Uint32 a = p >> 24;
        if (a == 0 || a == 255) {
            if (a == 0)
                p = 0;
            continue;
        }
        auto channel = [&](int shift) {
            const Uint32 c = (p >> shift) & 0xFF;
            return std::min<Uint32>(255, (c * 255 + a / 2) / a) << shift;
        };
        p = (a << 24) | channel(16) | channel(8) | channel(0);
    }
}

// Linear filtering mixes a visible pixel with its transparent neighbours; if those are black,
// scaled edges turn grey. Give each fully transparent pixel the average colour of its visible
// neighbours (alpha stays 0) so the mix keeps the edge colour.
void BleedIntoTransparent(std::vector<Uint32>& pixels, int width, int height) {
    const std::vector<Uint32> source = pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Uint32& out = pixels[static_cast<size_t>(y) * width + x];
            if ((out >> 24) != 0)
                continue;
            Uint32 r = 0, g = 0, b = 0, count = 0;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny) {
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx) {
                    const Uint32 n = source[static_cast<size_t>(ny) * width + nx];
                    if ((n >> 24) == 0)
                        continue;
                    r += (n >> 16) & 0xFF;
                    g += (n >> 8) & 0xFF;
                    b += n & 0xFF;
                    ++count;
                }
            }
            if (count > 0)
                out = ((r / count) << 16) | ((g / count) << 8) | (b / count);
        }
    }
}

}  // namespace

// An SVG raster under way: the bands above `nextRow` are drawn.
struct TextureCache::Raster {
    Size size;
    int nextRow = 0;
    std::vector<Uint32> pixels;
    explicit Raster(Size pixelSize)
        : size(pixelSize), pixels(static_cast<size_t>(pixelSize.w) * pixelSize.h) {}
};

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (renderer_ == nullptr) {
        throw std::invalid_argument("TextureCache: no renderer");
    }
}

TextureCache::~TextureCache() = default;

void TextureCache::ForgetTextures() {
    opaqueAreas_.clear();
    textures_.clear();
    unfinished_.clear();
}

SvgDocument& TextureCache::LoadSvg(const std::string& path) {
    auto found = svgs_.find(path);
    if (found == svgs_.end())
        found = svgs_.emplace(path, SvgDocument::Open(path)).first;
    return *found->second;
}

TexturePtr TextureCache::RasteriseSvg(const std::string& path, SvgDocument& svg, Raster& raster,
                                      FillBudget* budget) {
    const Size pixels = raster.size;
    // Every band is the whole document clipped to its rows, so a raster comes out the same
    // however many frames it took.
    do {
        const int rows = std::min(kBandRows, pixels.h - raster.nextRow);
        svg.DrawRows(pixels, raster.nextRow, rows, raster.pixels.data());
        raster.nextRow += rows;
    } while (raster.nextRow < pixels.h && (budget == nullptr || budget->MayContinue()));
    if (raster.nextRow < pixels.h)
        return nullptr;

    std::vector<Uint32>& pixelsOut = raster.pixels;
    Unpremultiply(pixelsOut);
    BleedIntoTransparent(pixelsOut, pixels.w, pixels.h);
    const std::optional<Rect> opaque = FindOpaqueArea(pixelsOut.data(), pixels);

    // The rasteriser's native-endian ARGB words are SDL's ARGB8888.
    TexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, pixels.w, pixels.h));
    if (!texture)
        Fail(path, std::string("SDL_CreateTexture: ") + SDL_GetError());
    if (SDL_UpdateTexture(texture.get(), nullptr, pixelsOut.data(), pixels.w * 4) != 0) {
        Fail(path, std::string("SDL_UpdateTexture: ") + SDL_GetError());
    }
    if (opaque)
        opaqueAreas_[texture.get()] = *opaque;
    return texture;
}

TexturePtr TextureCache::LoadPng(const std::string& path) {
    TexturePtr texture(IMG_LoadTexture(renderer_, path.c_str()));
    if (!texture)
        Fail(path, IMG_GetError());
    return texture;
}

SDL_Texture* TextureCache::Get(const std::string& path, Size drawnPixels, FillBudget* budget) {
    const bool svg = IsSvg(path);
    Key key{path, svg ? StepOf(drawnPixels, kRasterStep) : std::make_pair(0, 0)};
    auto found = textures_.find(key);
    if (found != textures_.end())
        return found->second.get();
    if (budget != nullptr && !budget->Take())
        return nullptr;

    TexturePtr texture;
    if (svg) {
        auto& raster = unfinished_[key];
        if (!raster)
            raster = std::make_unique<Raster>(Size{Clamped(drawnPixels.w), Clamped(drawnPixels.h)});
        try {
            texture = RasteriseSvg(path, LoadSvg(path), *raster, budget);
        } catch (...) {
            unfinished_.erase(key);
            throw;
        }
        if (!texture) {  // only a budget stops a raster short
            budget->Unfinished();
            return nullptr;
        }
        unfinished_.erase(key);
    } else {
        texture = LoadPng(path);
    }
    // Blending an opaque texture changes nothing but the time it takes.
    SDL_SetTextureBlendMode(texture.get(), WhollyOpaque(OpaqueArea(texture.get()))
                                               ? SDL_BLENDMODE_NONE
                                               : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    ++loads_;
    return textures_.emplace(std::move(key), std::move(texture)).first->second.get();
}

std::optional<Rect> TextureCache::OpaqueArea(SDL_Texture* texture) const {
    const auto found = opaqueAreas_.find(texture);
    return found != opaqueAreas_.end() ? std::optional(found->second) : std::nullopt;
}

Size TextureCache::NaturalSize(const std::string& path) {
    if (IsSvg(path)) {
        const SvgDocument& svg = LoadSvg(path);
        return {static_cast<int>(std::lround(svg.Width())),
                static_cast<int>(std::lround(svg.Height()))};
    }
    int w = 0;
    int h = 0;
    if (SDL_QueryTexture(Get(path, {}), nullptr, nullptr, &w, &h) != 0)
        Fail(path, SDL_GetError());
    return {w, h};
}

}  // namespace engine::render
