/*
 * Drains SDL's queue and routes each event to the display, the lifecycle, the pointer input or the
 * text events. The display gets the first look, and what it reports as handled goes no further.
 * Mouse and touch end up as the same pointer actions in canvas coordinates. Only quitting and the
 * finger acting as pointer are remembered between events.
 */
#include "engine/platform/SdlEvents.h"

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Lifecycle.h"
#include "engine/render/Display.h"

namespace engine {

void SdlEvents::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(event);
}

void SdlEvents::HandleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
        // A minimised window and a hidden page are out of sight: the app is in the
        // background until it shows again. Losing the focus alone is not.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            lifecycle_.EnterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            lifecycle_.EnterForeground();
            break;
        default:
            break;
    }
}

void SdlEvents::Handle(const SDL_Event& e) {
    if (display_.HandleEvent(e))
        return;
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        // SDL announces each move twice, before and after; Lifecycle's flag turns the second
        // notice into a no-op.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            lifecycle_.EnterBackground();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            lifecycle_.EnterForeground();
            break;
        case SDL_APP_TERMINATING:
            lifecycle_.Terminating();
            break;
        case SDL_WINDOWEVENT:
            HandleWindow(e.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can synthesise mouse events from touches, marked SDL_TOUCH_MOUSEID. They are
            // dropped because the finger cases below post the touch themselves, and one tap would
            // otherwise press twice.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID)
                break;
            Input::Post({e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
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
            // With flipped scrolling SDL reports the amounts reversed, so the sign is turned back:
            // a flipped preciseY of 0.5 is posted as -0.5.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::Post({PointerAction::Wheel,
                         display_.WindowToCanvas(e.wheel.mouseX, e.wheel.mouseY),
                         e.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // If finger 7 lands first it becomes the pointer, and finger 9 landing later is
            // ignored. Once 7 lifts, 9 stays ignored even while it moves, because an empty
            // optional equals no id; the next finger to land takes over.
            if (e.type == SDL_FINGERDOWN && !pointerFinger_)
                pointerFinger_ = e.tfinger.fingerId;
            if (pointerFinger_ != e.tfinger.fingerId)
                break;
            // Cleared only after the id check above, so the Up of the pointer finger is still
            // posted below.
            if (e.type == SDL_FINGERUP)
                pointerFinger_.reset();
            auto action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                          : e.type == SDL_FINGERUP ? PointerAction::Up
                                                   : PointerAction::Move;
            // SDL gives touch positions as fractions of the window, not in points as for the
            // mouse, hence the different conversion.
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
            // The repeat flag is not looked at, so a held Backspace posts again for each repeat
            // SDL sends.
            if (e.key.keysym.sym == SDLK_BACKSPACE)
                events_.PostBackspace();
            if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                events_.PostSubmit();
            break;
        default:
            break;
    }
}

}  // namespace engine
