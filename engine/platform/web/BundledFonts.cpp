#include "engine/platform/FontFiles.h"

namespace engine {

// The page's file system carries the game's font (web toolchain: the packaged file and its
// path; one Japanese face, so bold text is drawn from the regular one).
FontFace FindJapaneseFace(bool bold) {
    (void)bold;
    return {"/fonts/NotoSansCJKjp-Regular.otf", 0, false};
}

}  // namespace engine
