/*
 * Polls the Miko singleton's animator every frame and writes the matching wording into a child
 * Text only when it differs; without an animator or a label it does nothing.
 */
#include "fortune/MotionSwitchLabel.h"

#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "fortune/Miko.h"

namespace Chara {

void MotionSwitchLabel::Update() {
    Miko* miko = Miko::Instance();
    engine::Animator* animator = miko ? miko->AnimatorComponent.Get() : nullptr;
    auto* label = gameObject().GetComponentInChildren<engine::Text>(true);
    if (!animator || !label)
        return;
    const char* wanted = animator->Enabled() ? kRunning : kStopped;
    if (label->text != wanted)
        label->text = wanted;
}

}  // namespace Chara
