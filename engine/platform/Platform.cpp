/*
 * Connects SDL2 to the engine: it opens the window and renderer, turns SDL events into pointer
 * input and text edits, and drives text input and rumble. OpenWindow is static and comes first,
 * because the constructor needs the display it returns. After that PumpEvents feeds Input and the
 * EventSystem, while FollowTextFocus reads the focused field back from that EventSystem to switch
 * SDL's text input.
 */
#include "engine/platform/Platform.h"

#include <set>
#include <stdexcept>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("Platform: " + what + ": " + SDL_GetError());
}

// Said once per run for each service, whatever asks again.
void MissingService(const std::string& service, const std::string& consequence) {
    // Keyed by service alone, so a second message about the same service is dropped even when its
    // consequence reads differently.
    static std::set<std::string> said;
    if (said.insert(service).second)
        Log::Info("platform: this device has no " + service + "; " + consequence);
}

}  // namespace

std::unique_ptr<render::Display> Platform::OpenWindow(const WindowOptions& options) {
    // Checked before any SDL call, so there is nothing to undo on this path.
    if (options.size.w <= 0 || options.size.h <= 0) {
        throw std::invalid_argument("Platform: window size must be positive");
    }
    // SDL reads this hint while the video subsystem starts, so it has to be set before
    // SDL_InitSubSystem.
    if (!options.videoDriver.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        Fail("SDL_InitSubSystem(video)");
    const std::string driver = SDL_GetCurrentVideoDriver();
    Log::Info("Display: video driver " + driver);
    // A driver named in the options is taken as intended; an invisible one that was not named
    // there is logged as an error, and the window still opens.
    if (options.videoDriver.empty() && (driver == "offscreen" || driver == "dummy")) {
        Log::Error("Display: no display found, the window is invisible (driver " + driver +
                   "); name a driver or use headless mode");
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.size.w, options.size.h, flags);
    if (window == nullptr) {
        // SDL counts subsystem starts, so each failure after the start gives its own one back.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("SDL_CreateWindow");
    }
    if (!options.renderDriver.empty()) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.renderDriver.c_str());
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) {
        // Copied first, since the clean-up calls below may replace SDL's error text.
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("Platform: SDL_CreateRenderer: " + reason);
    }
    MissingService("safe area", "the whole window is safe");
    auto display = render::Display::ForWindow(window, renderer, options.size);
    if (options.fullscreen)
        display->SetFullscreen(true);
    return display;
}

Platform::Platform(render::Display& display, EventSystem& events)
    : display_(display), events_(events) {
    OpenVibrator();
}

Platform::~Platform() {
    if (textInputOn_)
        SDL_StopTextInput();
    // The vibrator callback holds this same handle, so it is withdrawn before the device is
    // closed.
    if (haptic_) {
        Device::SetVibrator(nullptr);
        SDL_HapticClose(haptic_);
    }
}

// Phones and game pads rumble; a desktop without one simply cannot vibrate.
void Platform::OpenVibrator() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1) {
        MissingService("vibration", "Vibrate does nothing");
        return;
    }
    haptic_ = SDL_HapticOpen(0);
    // Opening can succeed and rumble still be unsupported. The handle is then closed and set to
    // null, so the destructor neither closes it again nor clears a vibrator that was not set here.
    if (!haptic_ || SDL_HapticRumbleInit(haptic_) != 0) {
        MissingService("vibration", std::string("Vibrate does nothing (") + SDL_GetError() + ")");
        if (haptic_)
            SDL_HapticClose(haptic_);
        haptic_ = nullptr;
        return;
    }
    // Captures the handle by value, not `this`. Each call plays at three quarters strength for 300
    // milliseconds.
    Device::SetVibrator([haptic = haptic_] { SDL_HapticRumblePlay(haptic, 0.75f, 300); });
}

void Platform::FollowTextFocus() {
    bool want = events_.FocusedField() != nullptr;
    // SDL is called only when the focus state changes, so this can run every frame. Moving from
    // one field straight to another changes nothing here.
    if (want == textInputOn_)
        return;
    textInputOn_ = want;
    if (!want) {
        SDL_StopTextInput();
        return;
    }
    if (!SDL_HasScreenKeyboardSupport())
        MissingService("on-screen keyboard", "text comes from the keyboard and its input method");
    SDL_StartTextInput();
}

// `quit` is only ever set to true, so the caller must start it at false.
void Platform::PumpEvents(bool& quit) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The display looks first; an event it handles does not reach the input code below.
        if (display_.HandleEvent(e))
            continue;
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also reports touches as mouse events under this id. Without the test a tap
                // would be posted twice, once here and once as a finger event.
                if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID)
                    break;
                Input::Post(
                    {e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                     display_.WindowToCanvas(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID)
                    break;
                Input::Post({PointerAction::Move, display_.WindowToCanvas(e.motion.x, e.motion.y)});
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID)
                    break;
                // With flipped (natural) scrolling SDL reports the opposite sign; multiplying by
                // -1 turns it back, so -1.5 becomes 1.5.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                Input::Post({PointerAction::Wheel,
                             display_.WindowToCanvas(e.wheel.mouseX, e.wheel.mouseY),
                             e.wheel.preciseY * flip});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                if (e.tfinger.fingerId != 0)
                    break;  // the first finger is the pointer
                auto action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                              : e.type == SDL_FINGERUP ? PointerAction::Up
                                                       : PointerAction::Move;
                // Finger positions come as fractions of the window, 0 to 1, not as window points,
                // hence the separate conversion.
                Input::Post({action, display_.Layout().TouchToCanvas(e.tfinger.x, e.tfinger.y)});
                break;
            }
            case SDL_TEXTINPUT:
                events_.PostText(e.text.text);
                break;
            case SDL_TEXTEDITING:
                events_.PostComposition(e.edit.text);
                break;
            case SDL_KEYDOWN:
                // These keys produce no text event, so they are taken from key presses. A held key
                // repeats SDL_KEYDOWN, and each repeat posts again.
                if (e.key.keysym.sym == SDLK_BACKSPACE)
                    events_.PostBackspace();
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                    events_.PostSubmit();
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace engine
