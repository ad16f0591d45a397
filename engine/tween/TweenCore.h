#pragma once
// What a Tween handle holds: a playable bound to a target, with a fixed duration and an
// easing curve.

#include <memory>

#include "engine/core/Task.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Playable.h"

namespace engine::detail {

class TweenCore : public Playable {
  public:
    TweenCore(SharedOwned& target, float duration, Ease ease)
        : target_(target.weak_from_this()), duration_(duration < 0 ? 0 : duration), ease_(ease) {}

    double Duration() const override { return duration_; }
    void SetEase(Ease ease) { ease_ = ease; }

  protected:
    // Whether the target may still be touched: not destroyed, not gone.
    bool TargetAlive() const {
        auto target = target_.lock();
        return target && !target->IsDestroyed();
    }
    // Eased progress `t` seconds in; a zero-length tween is at its end.
    float Progress(double t) const {
        return Evaluate(ease_, duration_ > 0 ? static_cast<float>(t / duration_) : 1.0f);
    }

  private:
    std::weak_ptr<SharedOwned> target_;
    double duration_;
    Ease ease_;
};

}  // namespace engine::detail
