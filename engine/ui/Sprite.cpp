/*
 * Hands picture paths to Resources with the extensions to look for, and turns a folder's files
 * into references whose paths leave the extension out.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Resources.h"

namespace engine {

std::optional<std::filesystem::path> SpriteRef::File() const {
    if (path.empty())
        return std::nullopt;
    return Resources::Find(path, {".svg", ".png", ""});
}

std::vector<SpriteRef> SpriteRef::LoadAll(const std::string& folder) {
    std::string prefix = folder;
    // An empty folder gets no slash, so its paths do not begin with one.
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    std::vector<SpriteRef> sprites;
    for (const auto& file : Resources::ListFolder(folder, {".svg", ".png"}))
        sprites.push_back({prefix + file.stem().string()});
    return sprites;
}

std::string SpriteRef::Name() const {
    const size_t slash = path.rfind('/');
    // Without a slash the whole path is the name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace engine
