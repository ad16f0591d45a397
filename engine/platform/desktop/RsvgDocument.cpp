/*
 * Loads an SVG through librsvg and draws bands of it through cairo into pixels the caller owns.
 * The constructor settles the document's size once and refuses an empty one, because DrawRows
 * divides by it to stretch the picture. The handle lives as long as the object, so a document is
 * read once and can be drawn many times at different sizes.
 */
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <stdexcept>

#include "engine/platform/SvgRaster.h"

namespace engine {
namespace {

// Takes over `error`: its message is copied before g_clear_error frees it. A null error is
// allowed.
[[noreturn]] void Fail(const std::string& file, const std::string& what, GError* error) {
    const std::string reason = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("SVG: cannot " + what + " '" + file + "': " + reason);
}

class RsvgDocument final : public SvgDocument {
  public:
    explicit RsvgDocument(const std::string& file) : file_(file) {
        GError* error = nullptr;
        handle_ = rsvg_handle_new_from_file(file.c_str(), &error);
        if (handle_ == nullptr)
            Fail(file, "read", error);
        if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_, &width_, &height_)) {
            // Only a viewBox, no width/height: take the viewBox as pixels.
            gboolean hasViewBox = FALSE;
            RsvgRectangle viewBox{};
            rsvg_handle_get_intrinsic_dimensions(handle_, nullptr, nullptr, nullptr, nullptr,
                                                 &hasViewBox, &viewBox);
            if (!hasViewBox) {
                // A constructor that throws never reaches the destructor, so the handle is
                // released by hand.
                g_object_unref(handle_);
                throw std::runtime_error("SVG: '" + file + "' has neither a size nor a viewBox");
            }
            width_ = viewBox.width;
            height_ = viewBox.height;
        }
        if (width_ <= 0 || height_ <= 0) {
            g_object_unref(handle_);
            throw std::runtime_error("SVG: '" + file + "' has an empty size");
        }
    }
    ~RsvgDocument() override { g_object_unref(handle_); }
    RsvgDocument(const RsvgDocument&) = delete;
    RsvgDocument& operator=(const RsvgDocument&) = delete;

    double Width() const override { return width_; }
    double Height() const override { return height_; }

    void DrawRows(Size pixels, int firstRow, int rows, uint32_t* target) override {
        // cairo's ARGB32 is a premultiplied native-endian word, a row of it exactly
        // w * 4 bytes wide, so cairo draws straight into the caller's pixels.
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(target), CAIRO_FORMAT_ARGB32, pixels.w, pixels.h,
            pixels.w * 4);
        cairo_t* cr = cairo_create(surface);
        // Clipped before scaling, so the band counts in target pixels: rows 100 to 199 of a
        // 200-row picture are firstRow 100, rows 100.
        cairo_rectangle(cr, 0, firstRow, pixels.w, rows);
        cairo_clip(cr);
        // Stretched to the drawn rectangle like a PNG would be, not kept to the SVG's aspect.
        cairo_scale(cr, pixels.w / width_, pixels.h / height_);
        // The viewport is in the document's own units; the scale above does the stretching. A 100
        // x 50 document over 200 x 200 pixels gets factors 2 and 4.
        const RsvgRectangle viewport{0, 0, width_, height_};
        GError* error = nullptr;
        const bool drawn = rsvg_handle_render_document(handle_, cr, &viewport, &error);
        // The cairo objects are released before the result is checked, since Fail throws.
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
        if (!drawn)
            Fail(file_, "draw", error);
    }

  private:
    std::string file_;
    RsvgHandle* handle_ = nullptr;
    double width_ = 0;
    double height_ = 0;
};

}  // namespace

std::unique_ptr<SvgDocument> SvgDocument::Open(const std::string& file) {
    return std::make_unique<RsvgDocument>(file);
}

}  // namespace engine
