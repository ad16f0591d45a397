#pragma once
// The game's SDL window and its renderer, as the desktop and the web open them (on the web
// SDL's window is the page's canvas).

#include <memory>

#include "engine/platform/Platform.h"

namespace engine {

// Throws std::invalid_argument for an empty size, std::runtime_error with SDL's reason
// when the window or its renderer cannot be made.
std::unique_ptr<render::Display> OpenSdlWindow(const WindowOptions& options);

}  // namespace engine
