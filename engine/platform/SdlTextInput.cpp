/*
 * Switches SDL's text input on when a field gains the focus and off when none has it. Follow
 * compares the focus with the remembered state, and the destructor stops whatever is still on.
 */
#include "engine/platform/SdlTextInput.h"

#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/Display.h"
#include "engine/ui/InputField.h"

namespace engine {

SdlTextInput::~SdlTextInput() {
    if (on_)
        SDL_StopTextInput();
}

namespace {

// The field's rectangle in window points: canvas units scaled to the canvas's pixels, then
// through the letterbox.
SDL_Rect FieldInWindow(const InputField& field, const render::Display& display) {
    const Rect rect = field.gameObject().WorldRect();
    // Scale is canvas pixels per canvas unit: a canvas half as wide in pixels as the reference
    // gives 0.5, so a field 200 units wide covers 100 pixels.
    const float scale = static_cast<float>(display.CanvasSize().w) / Screen::kReferenceCanvas.x;
    // Canvas y grows upwards and window y downwards, so the field's top edge is y + height here
    // and its bottom edge is plain y below.
    const Vector2 topLeft =
        display.Layout().CanvasToWindow({rect.x * scale, (rect.y + rect.height) * scale});
    const Vector2 bottomRight =
        display.Layout().CanvasToWindow({(rect.x + rect.width) * scale, rect.y * scale});
    return {static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
            static_cast<int>(bottomRight.x - topLeft.x),
            static_cast<int>(bottomRight.y - topLeft.y)};
}

}  // namespace

void SdlTextInput::Follow(const EventSystem& events, const render::Display& display) {
    const InputField* field = events.FocusedField();
    const bool want = field != nullptr;
    // Only a change gets past this point, so SDL is not started or stopped again on each call.
    if (want == on_)
        return;
    on_ = want;
    if (!want) {
        SDL_StopTextInput();
        return;
    }
    if (!SDL_HasScreenKeyboardSupport())
        Platform::SayMissing("on-screen keyboard",
                             "text comes from the keyboard and its input method");
    // The rectangle is set before input starts, so the input method has its place from the outset.
    SDL_Rect at = FieldInWindow(*field, display);
    SDL_SetTextInputRect(&at);
    SDL_StartTextInput();
}

}  // namespace engine
