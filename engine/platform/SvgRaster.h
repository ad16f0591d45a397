#pragma once
// SVG documents drawn into pixels: librsvg on the desktop; the web brings its own.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class SvgDocument {
  public:
    // Reads `file`. Throws std::runtime_error naming it when it cannot be read or has no
    // size (neither width and height nor a viewBox).
    static std::unique_ptr<SvgDocument> Open(const std::string& file);
    virtual ~SvgDocument() = default;

    // The document's own size in pixels: its width and height, else its viewBox.
    virtual double Width() const = 0;
    virtual double Height() const = 0;

    // Draws the whole document stretched over `pixels` into `target`, touching only the
    // rows [firstRow, firstRow + rows). `target` holds pixels.w x pixels.h premultiplied
    // ARGB pixels, one native 32-bit word each, rows from the top, and starts cleared;
    // bands drawn in any number of calls make the same picture as one call. Throws
    // std::runtime_error naming the file when drawing fails.
    virtual void DrawRows(Size pixels, int firstRow, int rows, uint32_t* target) = 0;
};

}  // namespace engine
