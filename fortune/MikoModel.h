#pragma once

namespace engine {
class Animator;
}

namespace Chara::Models {

// The maiden's animator switch.
class MikoModel {
  public:
    void SwitchAnimator(engine::Animator& AnimatorComponent);
};

}  // namespace Chara::Models
