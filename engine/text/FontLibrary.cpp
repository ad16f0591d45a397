#include "engine/text/FontLibrary.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Library {
    std::optional<FontFace> regular;
    std::optional<FontFace> bold;  // equals `regular` when there is no bold Japanese face
    std::map<std::pair<FontStyle, int>, std::unique_ptr<Font>> fonts;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

const FontFace& RegularFace(Library& library) {
    if (!library.regular) {
        library.regular = FindJapaneseFace(false);
    }
    return *library.regular;
}

std::unique_ptr<Font> OpenBold(Library& library, int pixelSize) {
    if (!library.bold) {
        FontFace face = FindJapaneseFace(true);
        if (face.bold) {
            try {
                auto font = Font::Open(face, pixelSize, FontStyle::Bold);
                library.bold = face;
                return font;
            } catch (const std::runtime_error&) {
                // A bold face without Japanese glyphs is no better than none.
            }
        }
        Log::Info("Text: no bold Japanese font installed, bold text uses the regular face");
        library.bold = RegularFace(library);
    }
    return Font::Open(*library.bold, pixelSize, FontStyle::Bold);
}

}  // namespace

const Font& FontLibrary::Get(int pixelSize, FontStyle style) {
    Library& library = TheLibrary();
    auto& slot = library.fonts[{style, pixelSize}];
    if (!slot) {
        try {
            slot = style == FontStyle::Bold
                       ? OpenBold(library, pixelSize)
                       : Font::Open(RegularFace(library), pixelSize, FontStyle::Regular);
        } catch (const std::exception& error) {
            Log::Error(error.what());
            throw;
        }
    }
    return *slot;
}

}  // namespace engine
