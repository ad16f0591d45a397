// SVG documents in the browser: the page decodes every SVG of its packages as an image while
// they load (web/shell.js), and the browser's own renderer draws it through a canvas. A
// browser draws the whole picture in one call, so the first band of a size draws it all and
// the following bands copy their rows from that raster.

#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/platform/SvgRaster.h"

namespace engine {
namespace {

// clang-format off
EM_JS(int, shrine_svg_size, (const char* file, double* width, double* height), {
    const svg = Module.shrineSvgs[UTF8ToString(file)];
    if (!svg) return 0;
    HEAPF64[width >> 3] = svg.width;
    HEAPF64[height >> 3] = svg.height;
    return 1;
});
// clang-format on

// Premultiplied ARGB words, the layout cairo gives on the desktop; the canvas hands out
// straight alpha.
// clang-format off
EM_JS(int, shrine_svg_draw, (const char* file, int width, int height, uint32_t* out), {
    const svg = Module.shrineSvgs[UTF8ToString(file)];
    if (!svg) return 0;
    const canvas = Module.shrineSvgCanvas || (Module.shrineSvgCanvas = document.createElement('canvas'));
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d', {willReadFrequently: true});
    context.clearRect(0, 0, width, height);
    context.drawImage(svg.image, 0, 0, width, height);
    const rgba = context.getImageData(0, 0, width, height).data;
    const words = HEAPU32.subarray(out >> 2, (out >> 2) + width * height);
    for (let i = 0, j = 0; i < words.length; ++i, j += 4) {
        const a = rgba[j + 3];
        const r = (rgba[j] * a + 127) / 255 | 0;
        const g = (rgba[j + 1] * a + 127) / 255 | 0;
        const b = (rgba[j + 2] * a + 127) / 255 | 0;
        words[i] = ((a << 24) | (r << 16) | (g << 8) | b) >>> 0;
    }
    return 1;
});
// clang-format on

class WebSvgDocument final : public SvgDocument {
  public:
    WebSvgDocument(std::string file, double width, double height)
        : file_(std::move(file)), width_(width), height_(height) {}

    double Width() const override { return width_; }
    double Height() const override { return height_; }

    void DrawRows(Size pixels, int firstRow, int rows, uint32_t* target) override {
        if (pixels.w != drawn_.w || pixels.h != drawn_.h || raster_.empty()) {
            raster_.assign(static_cast<size_t>(pixels.w) * pixels.h, 0);
            if (!shrine_svg_draw(file_.c_str(), pixels.w, pixels.h, raster_.data()))
                throw std::runtime_error("SVG: the page has no picture '" + file_ + "'");
            drawn_ = pixels;
        }
        const int last = std::min(pixels.h, firstRow + rows);
        for (int y = std::max(firstRow, 0); y < last; ++y) {
            const size_t row = static_cast<size_t>(y) * pixels.w;
            std::memcpy(target + row, raster_.data() + row, sizeof(uint32_t) * pixels.w);
        }
        if (last == pixels.h)
            raster_.clear();  // the whole picture is out; keep no second copy of it
    }

  private:
    std::string file_;
    double width_;
    double height_;
    Size drawn_{0, 0};
    std::vector<uint32_t> raster_;
};

}  // namespace

std::unique_ptr<SvgDocument> SvgDocument::Open(const std::string& file) {
    double width = 0, height = 0;
    if (!shrine_svg_size(file.c_str(), &width, &height))
        throw std::runtime_error("SVG: cannot read '" + file +
                                 "': the page decoded no such picture");
    if (width <= 0 || height <= 0)
        throw std::runtime_error("SVG: '" + file + "' has neither a size nor a viewBox");
    return std::make_unique<WebSvgDocument>(file, width, height);
}

}  // namespace engine
