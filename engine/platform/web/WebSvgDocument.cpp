#include <stdexcept>

#include "engine/platform/SvgRaster.h"

namespace engine {

// Web toolchain: the page's SVG rasteriser (librsvg does not build for the web). Until it
// is in, every picture fails to load, which the renderer logs once per file.
std::unique_ptr<SvgDocument> SvgDocument::Open(const std::string& file) {
    throw std::runtime_error("SVG: cannot read '" + file + "': no SVG rasteriser in this build");
}

}  // namespace engine
