#include "games/ShakeObjectsByTween.h"

#include "engine/tween/TransformTweens.h"

namespace Other {

void ShakeObjectsByTween::Update() {
    // One punch at a time: punches stacked every frame would each start from the scale the
    // last one left, and the object would drift instead of pulsing.
    if (punch_.IsPlaying())
        return;
    punch_ = engine::DOPunchScale(gameObject(), engine::Vector3(kPunch, kPunch, 0), kDuration,
                                  kVibrato, kElasticity);
}

}  // namespace Other
