#pragma once

#include "engine/ui/Slider.h"

class AudioManager;

namespace Other {

// What the settings page's volume sliders share: the slider on this object shows the audio
// hub's volume when it wakes, and every change is logged and handed to the hub.
class VolumeSlider : public engine::Component {
  protected:
    struct Volume {
        float (*read)(AudioManager& hub);
        void (*write)(AudioManager& hub, float value);
    };
    explicit VolumeSlider(Volume volume) : volume_(volume) {}

    // This object's slider, showing the hub's volume and following its changes.
    engine::Ref<engine::Slider> Bind();
    // Hands the slider's value to the hub.
    void Change(const engine::Ref<engine::Slider>& slider);

  private:
    Volume volume_;
};

}  // namespace Other
