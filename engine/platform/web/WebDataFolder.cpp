#include <emscripten.h>

#include "engine/platform/DataFolder.h"

namespace engine {

// The page mounts IDBFS here before the game starts and reads it back from IndexedDB
// (web toolchain: the mount and the first FS.syncfs(true, ...) belong to the page's start).
std::filesystem::path AppDataFolder(std::string_view app) {
    return std::filesystem::path("/persistent") / app;
}

// Copies the folder out to IndexedDB. The copy finishes in the background; a save made
// meanwhile is copied once more after it, since IDBFS runs one sync at a time.
void PersistDataFolder() {
    // clang-format off
    EM_ASM({
        var sync = Module.shrineSync || (Module.shrineSync = {running : false, again : false});
        if (sync.running) {
            sync.again = true;
            return;
        }
        sync.running = true;
        (function run() {
            FS.syncfs(false, function(error) {
                if (error)
                    console.error('shrine: saving to the browser storage failed: ' + error);
                if (sync.again) {
                    sync.again = false;
                    run();
                } else {
                    sync.running = false;
                }
            });
        })();
    });
    // clang-format on
}

}  // namespace engine
