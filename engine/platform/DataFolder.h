#pragma once
// Where an application keeps its files. One rule for everything that runs on a desktop
// (the game's store, the game's look-up of the local server's CA, shrine-server itself),
// and the browser's persistent storage on the web.

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// The XDG base-directory rule: $XDG_DATA_HOME/APP when XDG_DATA_HOME is an absolute path
// (a relative one is invalid by the rule and ignored), else $HOME/.local/share/APP; none
// when neither variable gives a folder.
std::optional<std::filesystem::path> UserDataFolder(std::string_view app);

// This platform's data folder for APP. Desktop and headless: UserDataFolder, throwing
// std::runtime_error when there is none. Web: a folder of the page's file system that is
// kept in the browser's persistent storage (IndexedDB).
std::filesystem::path AppDataFolder(std::string_view app);

// Called after every commit to the data folder: nothing on the desktop, where the file is
// on disk; on the web it copies the folder out to the browser's persistent storage.
void PersistDataFolder();

}  // namespace engine
