/*
 * Renders an SVG into a table with one alpha byte per pixel, which can then be sampled by
 * fractions of the picture. RasteriseSvgAlpha draws the whole document once through cairo and
 * copies the rows out tightly packed; At relies on that packing to find its byte.
 */
#include "engine/render/SvgAlpha.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>
#include <stdexcept>

namespace engine::render {

uint8_t AlphaMask::At(float u, float v) const {
    if (u < 0 || v < 0 || u >= 1 || v >= 1 || size.w <= 0 || size.h <= 0)
        return 0;
    // Truncation stays below the width because u is below 1. In a 10 by 4 mask, u 0.25 and v 0.5
    // give x 2, y 2 and index 22.
    const int x = static_cast<int>(u * static_cast<float>(size.w));
    const int y = static_cast<int>(v * static_cast<float>(size.h));
    return alpha[static_cast<size_t>(y * size.w + x)];
}

AlphaMask RasteriseSvgAlpha(const std::string& file, Size pixels) {
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
        rsvg_handle_new_from_file(file.c_str(), &error), &g_object_unref);
    if (!handle) {
        // The message belongs to the error, so it is copied before the error is freed.
        const std::string reason = error ? error->message : "unreadable";
        if (error)
            g_error_free(error);
        throw std::runtime_error("SVG alpha: cannot read '" + file + "': " + reason);
    }
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_A8, pixels.w, pixels.h), &cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cairo(cairo_create(surface.get()),
                                                             &cairo_destroy);
    double width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) || width <= 0 ||
        height <= 0)
        throw std::runtime_error("SVG alpha: '" + file + "' has no size in pixels");
    // Stretched to the mask like the drawn texture is, so both agree on every pixel.
    cairo_scale(cairo.get(), pixels.w / width, pixels.h / height);
    // In the SVG's own units, since the context already scales: a 200 by 100 picture on a 50 by 50
    // mask shrinks by 0.25 across and 0.5 down.
    const RsvgRectangle viewport{0, 0, width, height};
    if (!rsvg_handle_render_document(handle.get(), cairo.get(), &viewport, &error)) {
        const std::string reason = error ? error->message : "render failed";
        if (error)
            g_error_free(error);
        throw std::runtime_error("SVG alpha: cannot draw '" + file + "': " + reason);
    }
    // cairo may still hold pending drawing; flush before reading its memory directly.
    cairo_surface_flush(surface.get());
    AlphaMask mask{pixels, std::vector<uint8_t>(static_cast<size_t>(pixels.w * pixels.h))};
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // cairo pads rows, so a 10 pixel row can take 12 bytes; pixel (3, 2) then moves from byte 27
    // to 23.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < pixels.h; ++y) {
        for (int x = 0; x < pixels.w; ++x)
            mask.alpha[static_cast<size_t>(y * pixels.w + x)] = data[y * stride + x];
    }
    return mask;
}

}  // namespace engine::render
