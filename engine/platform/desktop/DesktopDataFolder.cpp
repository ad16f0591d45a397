/*
 * Resolves an app's data folder or throws; files already live on disk, so persisting needs no
 * step.
 */
#include <stdexcept>

#include "engine/platform/DataFolder.h"

namespace engine {

std::filesystem::path AppDataFolder(std::string_view app) {
    if (auto folder = UserDataFolder(app))
        return *folder;
    throw std::runtime_error("cannot find the data folder: neither XDG_DATA_HOME nor HOME is set");
}

void PersistDataFolder() {}

}  // namespace engine
