#pragma once

#include "engine/ui/Slider.h"

namespace Other {

// The settings page's music volume slider.
class AudioBgm : public engine::Component {
  public:
    engine::Ref<engine::Slider> BgmSlider;

    void Awake() override;
    void ChangeBgm();
};

}  // namespace Other
