#pragma once
// A pulsing scale effect on its own layout rectangle: a scale punch that springs out and
// back over five seconds, started again once it has died away.

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Other {

class ShakeObjectsByTween : public engine::Component {
  public:
    static constexpr float kPunch = 1.5f;
    static constexpr float kDuration = 5;
    static constexpr int kVibrato = 10;
    static constexpr float kElasticity = 1;

    void Update() override;

  private:
    engine::Tween punch_;
};

}  // namespace Other
