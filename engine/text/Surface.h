#pragma once
// An owned SDL surface. Kept apart from the text headers so code that only carries drawn
// text around (the UI's text cache) needs nothing else of the text module.

#include <SDL.h>

#include <memory>

namespace engine {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace engine
