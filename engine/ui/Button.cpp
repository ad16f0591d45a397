/*
 * A click on an interactable button reaches the observable's subscribers first, then the
 * layout-bound calls in order.
 */
#include "engine/ui/Button.h"

#include "engine/core/LayoutFields.h"

namespace engine {

// Defined here because the header only forward-declares PersistentCall, which the vector member
// needs complete.
Button::Button() = default;
Button::~Button() = default;

void Button::Click() {
    if (!IsInteractable())
        return;
    clicks_.OnNext();
    for (const PersistentCall& call : onClick_)
        call.Invoke();
}

}  // namespace engine
