#pragma once
// The font files Japanese text is drawn with: fontconfig's choice on the desktop, the
// files shipped with the page on the web.

#include <string>

namespace engine {

// A font file and the face inside it.
struct FontFace {
    std::string path;
    int index = 0;  // face in a collection: Noto CJK holds Japanese at 0, Chinese at 2
    bool bold = false;
};

// The best face for Japanese text, bold or regular. What is found may lack Japanese glyphs
// (fontconfig always offers something) or a bold weight (then `bold` is false): callers
// check coverage themselves. Throws std::runtime_error when the look-up itself fails.
FontFace FindJapaneseFace(bool bold);

}  // namespace engine
