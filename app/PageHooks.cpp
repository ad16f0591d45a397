/*
 * Lets the page's JavaScript read the scene's name and an object's state and place from the game
 * handed to ServePageHooks. Before that call the answers are an empty name and -1. The game must
 * outlive later calls.
 */
#include "app/PageHooks.h"

#include <emscripten.h>

#include <optional>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"

namespace {

// Finds objects as the script runner does.
std::optional<HeadlessDriver> served;

}  // namespace

void ServePageHooks(GameApp& app) {
    served.emplace(app);
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* shrine_scene() {
    return served ? served->Engine().ActiveScene().Name().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE int shrine_object(const char* path, float* pagePoint) {
    if (!served)
        return -1;
    const engine::GameObject* object = served->Find(path);
    if (!object)
        return -1;
    // Canvas pixels (origin bottom-left) to the page's pixels (origin top-left).
    const engine::Vector2 at = served->App().ScreenPointOf(*object);
    const auto& layout = served->App().GetDisplay().Layout();
    const SDL_Rect& canvas = layout.CanvasRect();
    // Dividing by the density gives page pixels, and y is flipped: a canvas at y 0, 800 high, with
    // density 2 puts canvas y 200 at page y 300.
    pagePoint[0] = (static_cast<float>(canvas.x) + at.x) / layout.PixelDensity();
    pagePoint[1] = (static_cast<float>(canvas.y + canvas.h) - at.y) / layout.PixelDensity();
    return object->ActiveInHierarchy() ? 1 : 0;
}

}  // extern "C"
