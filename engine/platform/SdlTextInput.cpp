#include "engine/platform/SdlTextInput.h"

#include <SDL.h>

#include "engine/input/EventSystem.h"
#include "engine/platform/Platform.h"

namespace engine {

SdlTextInput::~SdlTextInput() {
    if (on_)
        SDL_StopTextInput();
}

void SdlTextInput::Follow(const EventSystem& events) {
    const bool want = events.FocusedField() != nullptr;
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
    SDL_StartTextInput();
}

}  // namespace engine
