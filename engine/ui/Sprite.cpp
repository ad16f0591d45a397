#include "engine/ui/Sprite.h"

#include "engine/core/Resources.h"

namespace engine {

std::optional<std::filesystem::path> SpriteRef::File() const {
    if (path.empty())
        return std::nullopt;
    return Resources::Find(path, {".svg", ".png", ""});
}

}  // namespace engine
