#pragma once
// A font file and the face inside it, as fontconfig finds it for a pattern.

#include <string>

namespace engine {

struct FontFace {
    std::string path;
    int index = 0;  // face in a collection: Noto CJK holds Japanese at 0, Chinese at 2
    bool bold = false;
};

// Best match for a fontconfig pattern such as "sans-serif:lang=ja". fontconfig always offers
// something, even a font without the wanted script, so callers check coverage themselves.
// Throws std::runtime_error when fontconfig itself fails.
FontFace FindFontFace(const std::string& pattern);

}  // namespace engine
