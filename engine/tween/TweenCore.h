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
    // Reads the start value at the end of the delay; the target is alive.
    virtual void ReadStart() = 0;
    // Writes the value `t` seconds in, 0..Duration(); the target is alive.
    virtual void Apply(double t) = 0;
    // Eased progress `t` seconds in; a zero-length tween is at its end.
    float Progress(double t) const {
        return Evaluate(ease_, duration_ > 0 ? static_cast<float>(t / duration_) : 1.0f);
    }

  private:
    // A tween never touches a destroyed or released target; it just stops.
    bool Begin() final {
        if (!TargetAlive())
            return false;
        ReadStart();
        return true;
    }
    bool Show(double t) final {
        if (!TargetAlive())
            return false;
        Apply(t);
        return true;
    }
    bool TargetAlive() const {
        auto target = target_.lock();
        return target && !target->IsDestroyed();
    }

    std::weak_ptr<SharedOwned> target_;
    double duration_;
    Ease ease_;
};

}  // namespace engine::detail
