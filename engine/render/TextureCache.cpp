#include "engine/render/TextureCache.h"

#include <SDL_image.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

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

struct TextureCache::Svg {
    RsvgHandle* handle = nullptr;
    double width = 0;
    double height = 0;
    ~Svg() {
        if (handle != nullptr)
            g_object_unref(handle);
    }
};

// An SVG raster under way: the bands above `nextRow` are drawn.
struct TextureCache::Raster {
    Size pixels;
    int nextRow = 0;
    cairo_surface_t* surface = nullptr;
    explicit Raster(Size size)
        : pixels(size), surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.w, size.h)) {}
    ~Raster() { cairo_surface_destroy(surface); }
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;
};

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (renderer_ == nullptr) {
        throw std::invalid_argument("TextureCache: no renderer");
    }
}

TextureCache::~TextureCache() = default;

void TextureCache::Clear() {
    opaqueAreas_.clear();
    textures_.clear();
    unfinished_.clear();
    svgs_.clear();
}

TextureCache::Svg& TextureCache::LoadSvg(const std::string& path) {
    auto found = svgs_.find(path);
    if (found != svgs_.end())
        return *found->second;

    auto svg = std::make_unique<Svg>();
    GError* error = nullptr;
    svg->handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (svg->handle == nullptr) {
        const std::string reason = error != nullptr ? error->message : "unknown error";
        g_clear_error(&error);
        Fail(path, reason);
    }
    if (!rsvg_handle_get_intrinsic_size_in_pixels(svg->handle, &svg->width, &svg->height)) {
        // Only a viewBox, no width/height: take the viewBox as pixels.
        gboolean hasViewBox = FALSE;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(svg->handle, nullptr, nullptr, nullptr, nullptr,
                                             &hasViewBox, &viewBox);
        if (!hasViewBox)
            Fail(path, "the SVG has neither a size nor a viewBox");
        svg->width = viewBox.width;
        svg->height = viewBox.height;
    }
    if (svg->width <= 0 || svg->height <= 0)
        Fail(path, "the SVG has an empty size");
    return *svgs_.emplace(path, std::move(svg)).first->second;
}

TexturePtr TextureCache::RasteriseSvg(const std::string& path, Svg& svg, Raster& raster,
                                      FillBudget* budget) {
    const Size pixels = raster.pixels;
    const RsvgRectangle viewport{0, 0, svg.width, svg.height};
    // Every band is the whole document clipped to its rows, so a raster comes out the same
    // however many frames it took.
    do {
        const int rows = std::min(kBandRows, pixels.h - raster.nextRow);
        cairo_t* cr = cairo_create(raster.surface);
        cairo_rectangle(cr, 0, raster.nextRow, pixels.w, rows);
        cairo_clip(cr);
        // Stretch to the drawn rectangle like a PNG would be, instead of keeping the SVG's aspect.
        cairo_scale(cr, pixels.w / svg.width, pixels.h / svg.height);
        GError* error = nullptr;
        const bool drawn = rsvg_handle_render_document(svg.handle, cr, &viewport, &error);
        cairo_destroy(cr);
        if (!drawn) {
            const std::string reason = error != nullptr ? error->message : "unknown error";
            g_clear_error(&error);
            Fail(path, reason);
        }
        raster.nextRow += rows;
    } while (raster.nextRow < pixels.h && (budget == nullptr || budget->MayContinue()));
    if (raster.nextRow < pixels.h)
        return nullptr;

    cairo_surface_t* surface = raster.surface;
    cairo_surface_flush(surface);
    // Copy out row by row: cairo's stride may be wider than the image.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<Uint32> pixelsOut(static_cast<size_t>(pixels.w) * pixels.h);
    for (int y = 0; y < pixels.h; ++y) {
        SDL_memcpy(&pixelsOut[static_cast<size_t>(y) * pixels.w], data + y * stride,
                   static_cast<size_t>(pixels.w) * 4);
    }
    Unpremultiply(pixelsOut);
    BleedIntoTransparent(pixelsOut, pixels.w, pixels.h);
    const std::optional<Rect> opaque = FindOpaqueArea(pixelsOut.data(), pixels);

    // cairo's ARGB32 is a native-endian 32-bit word, the same layout as SDL's ARGB8888.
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
        const Svg& svg = LoadSvg(path);
        return {static_cast<int>(std::lround(svg.width)),
                static_cast<int>(std::lround(svg.height))};
    }
    int w = 0;
    int h = 0;
    if (SDL_QueryTexture(Get(path, {}), nullptr, nullptr, &w, &h) != 0)
        Fail(path, SDL_GetError());
    return {w, h};
}

}  // namespace engine::render
