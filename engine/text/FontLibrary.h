#pragma once
// The game's Japanese font, found through the platform once and opened once per style; each
// pixel size is that face set to the size.
// Main thread only; fonts live until the game ends, so references stay valid.

#include "engine/text/Font.h"

namespace engine {

class FontLibrary {
  public:
    // Throws std::runtime_error when no installed font draws Japanese. Bold falls back to the
    // regular face (logged once) when the collection has no bold Japanese face.
    static const Font& Get(int pixelSize, FontStyle style = FontStyle::Regular);
};

}  // namespace engine
