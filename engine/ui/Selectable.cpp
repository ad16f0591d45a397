/*
 * Decides whether a control reacts: it must be switched on, active and enabled, with no enabled
 * CanvasGroup on its object or an ancestor turning interaction off.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled())
        return false;
    for (const GameObject* o = &gameObject(); o; o = o->Parent()) {
        if (auto* group = o->GetComponent<CanvasGroup>();
            group && group->Enabled() && !group->interactable) {
            return false;
        }
    }
    return true;
}

void Selectable::SetPressed(bool pressed) {
    pressed_ = pressed;
}

}  // namespace engine
