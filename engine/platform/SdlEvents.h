#pragma once
// SDL's events, as every platform receives them (the web's through SDL's emscripten
// backend, headless runs only what a test injects): the pointer from the mouse and the
// first finger, text and input-method composition for the focused field, backspace and
// enter, the display's own events (size, full screen, render-device resets), the app
// lifecycle, and quit.

#include <SDL.h>

#include <optional>

namespace engine {

class EventSystem;
class Lifecycle;
namespace render {
class Display;
}

class SdlEvents {
  public:
    SdlEvents(render::Display& display, EventSystem& events, Lifecycle& lifecycle)
        : display_(display), events_(events), lifecycle_(lifecycle) {}

    // Hands every pending event on.
    void Pump();
    void Handle(const SDL_Event& event);
    // The player closed the window (or the system asked the app to quit).
    bool QuitRequested() const { return quit_; }

  private:
    void HandleWindow(const SDL_WindowEvent& event);

    render::Display& display_;
    EventSystem& events_;
    Lifecycle& lifecycle_;
    bool quit_ = false;
    // The finger that is the pointer: the first one down while none is. Its id is whatever
    // the system gives (a browser's touch identifiers are not counted from 0).
    std::optional<SDL_FingerID> pointerFinger_;
};

}  // namespace engine
