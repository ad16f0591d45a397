/*
 * Resolves the server's default data folder through the engine's per-user folder lookup.
 */
#include "server/ServerOptions.h"

#include "engine/platform/DataFolder.h"

namespace shrine_server {

std::optional<std::filesystem::path> ServerOptions::DefaultDataDir() {
    return engine::UserDataFolder("shrine-server");
}

}  // namespace shrine_server
