#pragma once
// What a phone port replaces, in one place. This desktop platform, over SDL2, implements:
//   - the window: OpenWindow makes the SDL window and its renderer, drawn through
//     render::Display (which also follows resizes and the F11 full-screen key);
//   - the event pump: PumpEvents turns mouse, touch, wheel, text and key events into the
//     engine's pointer input and the focused text field's edits;
//   - text input: FollowTextFocus opens the system's text input (its IME) while a text
//     field has the focus, and closes it after;
//   - vibration: the first haptic device, handed to engine::Device (none: no vibration);
//   - the safe area: the whole window, since a desktop reports none.
// A device service missing here (vibration, an on-screen keyboard, a safe area) is said
// once in the debug log, so a port or a tester knows what the player will not get.

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Display.h"

namespace engine {

class EventSystem;

struct WindowOptions {
    std::string title{};  // the application's name
    Size size{540, 960};  // window points; also the canvas aspect
    bool fullscreen = false;
    // SDL video driver ("x11", "wayland", "dummy"...). Empty: SDL_VIDEODRIVER or SDL's own
    // pick. Tests name one; with no display SDL would silently pick an invisible one.
    std::string videoDriver;
    // SDL render driver ("opengl", "software"...). Empty: SDL's best.
    std::string renderDriver;
};

class Platform {
  public:
    // Opens the window. Throws std::runtime_error with SDL's reason on failure.
    static std::unique_ptr<render::Display> OpenWindow(const WindowOptions& options);

    // Serves the window `display` shows and the text fields of `events`; opens the vibrator.
    Platform(render::Display& display, EventSystem& events);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Hands every pending window event on; sets `quit` when the player closes the window.
    void PumpEvents(bool& quit);
    // The system's text input is on exactly while a text field has the focus.
    void FollowTextFocus();

  private:
    void OpenVibrator();

    render::Display& display_;
    EventSystem& events_;
    bool textInputOn_ = false;
    SDL_Haptic* haptic_ = nullptr;
};

}  // namespace engine
