/*
 * Derives the default data folder from the environment, treating an empty variable as unset and
 * falling back to the working directory.
 */
#include "server/ServerOptions.h"

#include <cstdlib>

namespace shrine_server {

std::filesystem::path ServerOptions::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "shrine-server";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local/share/shrine-server";
}

}  // namespace shrine_server
