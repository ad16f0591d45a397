#pragma once

#include "engine/ui/Slider.h"

namespace Other {

// The settings page's effect volume slider.
class AudioSe : public engine::Component {
  public:
    engine::Ref<engine::Slider> SeSlider;

    void Awake() override;
    void ChangeSe();
};

}  // namespace Other
