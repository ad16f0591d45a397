/*
 * Derives a per-user data path from environment variables alone, without creating or checking the
 * folder.
 */
#include "engine/platform/DataFolder.h"

#include <cstdlib>

namespace engine {

std::optional<std::filesystem::path> UserDataFolder(std::string_view app) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / app;
    }
    const char* home = std::getenv("HOME");
    // An empty HOME would give a path relative to the working directory.
    if (home == nullptr || *home == '\0')
        return std::nullopt;
    return std::filesystem::path(home) / ".local" / "share" / app;
}

}  // namespace engine
