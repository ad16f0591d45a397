#pragma once
// The label of the maiden's motion switch says whether her motions run, so a tap shows a
// change even while her idle sway is too small to see. Free mode stops them too.

#include "engine/core/Component.h"

namespace Chara {

class MotionSwitchLabel : public engine::Component {
  public:
    static constexpr const char* kRunning = "うごき オン";
    static constexpr const char* kStopped = "うごき オフ";

    void Update() override;
};

}  // namespace Chara
