/*
 * Both queries walk from the graphic's own object up to the root and consult the enabled
 * CanvasGroup on each; a disabled group has no effect.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

float Graphic::EffectiveAlpha() const {
    float alpha = color.a;
    for (const GameObject* o = &gameObject(); o; o = o->Parent()) {
        if (auto* group = o->GetComponent<CanvasGroup>(); group && group->Enabled()) {
            // Groups multiply: a colour alpha of 0.8 under two groups of 0.5 gives 0.2.
            alpha *= group->alpha;
        }
    }
    return alpha;
}

bool Graphic::CatchesTouches() const {
    if (!raycastTarget)
        return false;
    for (const GameObject* o = &gameObject(); o; o = o->Parent()) {
        if (auto* group = o->GetComponent<CanvasGroup>();
            group && group->Enabled() && !group->blocksRaycasts) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
