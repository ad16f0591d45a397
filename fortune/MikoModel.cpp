/*
 * Flips the animator's enabled state, so a second call restores the first.
 */
#include "fortune/MikoModel.h"

#include "engine/animation/Animator.h"

namespace Chara::Models {

void MikoModel::SwitchAnimator(engine::Animator& AnimatorComponent) {
    AnimatorComponent.SetEnabled(!AnimatorComponent.Enabled());
}

}  // namespace Chara::Models
