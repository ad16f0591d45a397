/*
 * Sends a tap to the click stream and then to the layout's bound calls, and keeps the button drawn
 * pressed while a throttle window runs.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"

namespace engine {

Button::Button() = default;
Button::~Button() = default;

Observable<> Button::ThrottledClicks(float seconds) {
    Ref<Button> self(this);
    return OnClickAsObservable().ThrottleFirst(seconds).Do([self, seconds] {
        if (Button* button = self.Get()) {
            // Windows of several streams can overlap: at time 10, windows of 3 and 1 seconds leave
            // 13.
            button->restsUntil_ =
                std::max(button->restsUntil_, Engine::Current().GetTime().time + seconds);
        }
    });
}

bool Button::LooksPressed() const {
    return pressed_ || (Engine::HasCurrent() && Engine::Current().GetTime().time < restsUntil_);
}

void Button::Click() {
    if (!IsInteractable())
        return;
    clicks_.OnNext();
    for (const PersistentCall& call : onClick_)
        call.Invoke();
}

}  // namespace engine
