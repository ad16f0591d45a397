/*
 * Opens the SDL window and renderer and wraps them in a Display. Each step depends on the one
 * before, and a failed SDL call undoes the earlier steps before throwing.
 */
#include "engine/platform/SdlWindow.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<render::Display> OpenSdlWindow(const WindowOptions& options) {
    // Checked before SDL is touched, so this throw leaves nothing to undo.
    if (options.size.w <= 0 || options.size.h <= 0) {
        throw std::invalid_argument("Platform: window size must be positive");
    }
    if (!options.videoDriver.empty()) {
        // SDL reads this hint while the video subsystem starts, so it must be set before the call
        // below.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("Platform: SDL_InitSubSystem(video): ") +
                                 SDL_GetError());
    const std::string driver = SDL_GetCurrentVideoDriver();
    Log::Info("Display: video driver " + driver);
    // Opening still goes ahead after the message. A driver named in the options is taken as
    // intended, so it is not reported.
    if (options.videoDriver.empty() && (driver == "offscreen" || driver == "dummy")) {
        Log::Error("Display: no display found, the window is invisible (driver " + driver +
                   "); name a driver or use headless mode");
    }
    // With high DPI allowed, the drawable can have more pixels than the window has points: 540 by
    // 960 points at 2x is 1080 by 1920 pixels.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.size.w, options.size.h, flags);
    if (window == nullptr) {
        // Copied first, because the cleanup calls may overwrite SDL's error text.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("Platform: SDL_CreateWindow: " + reason);
    }
    if (!options.renderDriver.empty()) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.renderDriver.c_str());
    }
    // Index -1 takes the first render driver that fits, with the hint set above tried first.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("Platform: SDL_CreateRenderer: " + reason);
    }
    auto display = render::Display::ForWindow(window, renderer, options.size);
    if (options.fullscreen)
        display->SetFullscreen(true);
    return display;
}

}  // namespace engine
