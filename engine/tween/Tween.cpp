/*
 * Makes tweens that move a value from whatever a getter returns to a fixed end through a setter.
 * Each To overload wraps its functions in a ValueTween, and constructing the Tween handle
 * registers it with the current TweenSystem, so a tween plays without a further call.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

template <class T>
class ValueTween : public detail::TweenCore {
  public:
    ValueTween(SharedOwned& target, std::function<T()> getter, std::function<void(T)> setter,
               T endValue, float duration)
        : TweenCore(target, duration, Ease::OutQuad),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          end_(endValue) {}

  protected:
    void ReadStart() override { start_ = getter_(); }
    void Apply(double t) override {
        // Writes end_ itself at the end, so neither the ease nor rounding can leave the value
        // slightly off. A zero duration takes this branch at t = 0 and never asks for progress.
        setter_(t >= Duration() ? end_ : Lerp(start_, end_, Progress(t)));
    }

  private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
};

template <class T>
Tween MakeValueTween(SharedOwned& target, std::function<T()> getter, std::function<void(T)> setter,
                     T endValue, float duration) {
    return Tween(std::make_shared<ValueTween<T>>(target, std::move(getter), std::move(setter),
                                                 endValue, duration));
}

}  // namespace

Tween::Tween(std::shared_ptr<detail::TweenCore> core) : Playback(std::move(core)) {
    // Uses the member core_, as the parameter has been moved from by now.
    TweenSystem::Current().Add(core_);
}

Tween& Tween::SetEase(Ease ease) {
    static_cast<detail::TweenCore&>(Core()).SetEase(ease);  // a Tween only holds these
    return *this;
}

Tween To(SharedOwned& target, std::function<float()> getter, std::function<void(float)> setter,
         float endValue, float duration) {
    return MakeValueTween(target, std::move(getter), std::move(setter), endValue, duration);
}

Tween To(SharedOwned& target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
         Vector3 endValue, float duration) {
    return MakeValueTween(target, std::move(getter), std::move(setter), endValue, duration);
}

Tween DOFade(SharedOwned& target, std::function<float()> get, std::function<void(float)> set,
             float endAlpha, float duration) {
    // Nothing here is specific to alpha: the value is not clamped, and the setter gets whatever
    // the ease produces.
    return To(target, std::move(get), std::move(set), endAlpha, duration);
}

}  // namespace engine
