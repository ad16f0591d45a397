#pragma once
// An owned SDL texture; destroy it before its renderer.

#include <SDL.h>

#include <memory>

namespace engine::render {

struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

}  // namespace engine::render
