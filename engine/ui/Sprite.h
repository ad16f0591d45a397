#pragma once
// A picture by resource path ("Image/logo"), an SVG or PNG under the asset roots.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct SpriteRef {
    std::string path;
    bool Empty() const { return path.empty(); }
    // The file behind the path, if it exists.
    std::optional<std::filesystem::path> File() const;
    friend bool operator==(const SpriteRef&, const SpriteRef&) = default;
};

}  // namespace engine
