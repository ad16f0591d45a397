#pragma once

#include "shell/VolumeSlider.h"

namespace Other {

// The settings page's effect volume slider.
class AudioSe : public VolumeSlider {
  public:
    engine::Ref<engine::Slider> SeSlider;

    AudioSe();
    void Awake() override { SeSlider = Bind(); }
    void ChangeSe() { Change(SeSlider); }
};

}  // namespace Other
