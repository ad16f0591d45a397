#include "engine/text/FontLibrary.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Library {
    // The face each style is drawn with, opened once at the first size asked for; every
    // size is that face set to it.
    std::unique_ptr<Font> regular;
    std::unique_ptr<Font> bold;  // the regular face when there is no bold Japanese face
    std::map<std::pair<FontStyle, int>, std::unique_ptr<Font>> fonts;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

const Font& RegularFace(Library& library, int pixelSize) {
    if (!library.regular)
        library.regular = Font::Open(FindJapaneseFace(false), pixelSize, FontStyle::Regular);
    return *library.regular;
}

const Font& BoldFace(Library& library, int pixelSize) {
    if (!library.bold) {
        FontFace face = FindJapaneseFace(true);
        if (face.bold) {
            try {
                library.bold = Font::Open(face, pixelSize, FontStyle::Bold);
                return *library.bold;
            } catch (const std::runtime_error&) {
                // A bold face without Japanese glyphs is no better than none.
            }
        }
        Log::Info("Text: no bold Japanese font installed, bold text uses the regular face");
        library.bold = RegularFace(library, pixelSize).AtSize(pixelSize, FontStyle::Bold);
    }
    return *library.bold;
}

}  // namespace

const Font& FontLibrary::Get(int pixelSize, FontStyle style) {
    Library& library = TheLibrary();
    auto& slot = library.fonts[{style, pixelSize}];
    if (!slot) {
        try {
            const Font& face = style == FontStyle::Bold ? BoldFace(library, pixelSize)
                                                        : RegularFace(library, pixelSize);
            slot = face.AtSize(pixelSize, style);
        } catch (const std::exception& error) {
            Log::Error(error.what());
            throw;
        }
    }
    return *slot;
}

}  // namespace engine
