#pragma once
// A picture by resource path ("Image/logo"), an SVG or PNG under the asset roots.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct SpriteRef {
    std::string path;
    bool Empty() const { return path.empty(); }
    // The file behind the path, if it exists.
    std::optional<std::filesystem::path> File() const;
    // Every picture in a resource folder ("Image/ScreenShot"), sorted by name.
    static std::vector<SpriteRef> LoadAll(const std::string& folder);
    // The name of the picture: its path's last part ("okane_3").
    std::string Name() const;
    friend bool operator==(const SpriteRef&, const SpriteRef&) = default;
};

}  // namespace engine
