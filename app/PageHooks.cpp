#include "app/PageHooks.h"

#include <emscripten.h>

#include "app/GameApp.h"

namespace {

GameApp* served = nullptr;

}  // namespace

void ServePageHooks(GameApp& app) {
    served = &app;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* shrine_scene() {
    return served ? served->GetEngine().ActiveScene().Name().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE int shrine_object(const char* path, float* pagePoint) {
    if (!served)
        return -1;
    engine::GameObject* object = served->GetEngine().FindByPathEnd(path, false);
    if (!object)
        return -1;
    // Canvas pixels (origin bottom-left) to the page's pixels (origin top-left).
    const engine::Vector2 at = served->ScreenPointOf(*object);
    const auto& layout = served->GetDisplay().Layout();
    const SDL_Rect& canvas = layout.CanvasRect();
    pagePoint[0] = (static_cast<float>(canvas.x) + at.x) / layout.PixelDensity();
    pagePoint[1] = (static_cast<float>(canvas.y + canvas.h) - at.y) / layout.PixelDensity();
    return served->GetEngine().FindByPathEnd(path, true) ? 1 : 0;
}

}  // extern "C"
