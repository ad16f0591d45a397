#pragma once
// Tweens: a value moved from where it stands when the tween starts to an end value over a
// duration, on the engine's tween step. Out-quad unless SetEase says otherwise. A tween
// whose target is destroyed (or gone) stops silently: no more values, no callbacks.
// Nothing stops a tween on the same property: both run, the one made later writing last.
// Frame timing is described in TweenSystem.h.

#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Playable.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Sequence;

// What tweens and sequences share. Handles are cheap to copy and stay valid after the
// tween ends, so IsComplete can be asked at any time.
template <class Self>
class Playback {
  public:
    // Waits this long (engine seconds) after the first step before starting.
    Self& SetDelay(float seconds) {
        Core().SetDelay(seconds);
        return self();
    }
    // Runs when the delay is over, just after the start values are read.
    Self& OnStart(std::function<void()> callback) {
        Core().SetOnStart(std::move(callback));
        return self();
    }
    Self& OnComplete(std::function<void()> callback) {
        Core().SetOnComplete(std::move(callback));
        return self();
    }
    // Stops where it stands, without callbacks. Harmless on an ended or empty handle.
    void Kill() {
        if (core_)
            core_->Kill();
    }
    // Waiting for its first step, in its delay, or running.
    bool IsPlaying() const { return core_ && !core_->IsDone(); }
    // Reached its end (a killed or stopped tween never does).
    bool IsComplete() const {
        return core_ && core_->GetState() == detail::Playable::State::Complete;
    }
    // Seconds from start to end, delay not included.
    float Duration() const { return core_ ? static_cast<float>(core_->Duration()) : 0; }

  protected:
    Playback() = default;
    explicit Playback(std::shared_ptr<detail::Playable> core) : core_(std::move(core)) {}
    detail::Playable& Core() const {
        if (!core_)
            throw std::logic_error("empty tween handle used");
        return *core_;
    }
    std::shared_ptr<detail::Playable> core_;

  private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public Playback<Tween> {
  public:
    Tween() = default;
    // Starts playing with the next tween step (TweenSystem::Current takes it).
    explicit Tween(std::shared_ptr<detail::TweenCore> core);

    Tween& SetEase(Ease ease);

  private:
    friend class Sequence;
};

// Target-bound tweens. `getter` is read once, when the tween starts; `setter` gets every
// value. The target only tells whether the tween may still touch the value.
Tween To(SharedOwned& target, std::function<float()> getter, std::function<void(float)> setter,
         float endValue, float duration);
Tween To(SharedOwned& target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
         Vector3 endValue, float duration);

// An opacity fade; the UI wraps it for canvas groups, images and texts.
Tween DOFade(SharedOwned& target, std::function<float()> get, std::function<void(float)> set,
             float endAlpha, float duration);

}  // namespace engine
