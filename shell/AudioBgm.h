#pragma once

#include "shell/VolumeSlider.h"

namespace Other {

// The settings page's music volume slider.
class AudioBgm : public VolumeSlider {
  public:
    engine::Ref<engine::Slider> BgmSlider;

    AudioBgm();
    void Awake() override { BgmSlider = Bind(); }
    void ChangeBgm() { Change(BgmSlider); }
};

}  // namespace Other
