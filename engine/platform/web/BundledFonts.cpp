#include "engine/platform/FontFiles.h"

namespace engine {

// The page's file system carries the game's two faces, cut down to the characters the game
// can show (web/CMakeLists.txt packs them here).
FontFace FindJapaneseFace(bool bold) {
    if (bold)
        return {"/fonts/NotoSansJP-Bold.otf", 0, true};
    return {"/fonts/NotoSansJP-Regular.otf", 0, false};
}

}  // namespace engine
