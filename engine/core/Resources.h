#pragma once
// Files the game loads by path ("Csv/mst_fortune", "Audio/SE"), searched in the
// asset roots: the source tree's assets/ and the build's generated assets.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Resources {
  public:
    static const std::vector<std::filesystem::path>& Roots();
    static void SetRoots(std::vector<std::filesystem::path> roots);

    // The file for a path without extension, trying `extensions` in order (".csv").
    static std::optional<std::filesystem::path> Find(const std::string& path,
                                                     const std::vector<std::string>& extensions);
    // Every file in a folder (all roots), with one of the extensions, sorted by name.
    static std::vector<std::filesystem::path> ListFolder(
        const std::string& folder, const std::vector<std::string>& extensions);
    // A text asset; throws std::runtime_error naming the path when it is missing.
    static std::string LoadText(const std::string& path);
    static std::string ReadFile(const std::filesystem::path& file);
};

}  // namespace engine
