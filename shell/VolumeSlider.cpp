/*
 * Links a slider to one volume of the audio hub through the read and write functions given to the
 * constructor. Without a hub the slider keeps its own value, and changes are logged but go
 * nowhere.
 */
#include "shell/VolumeSlider.h"

#include <string>

#include "engine/core/Log.h"
#include "shell/AudioManager.h"

namespace Other {

engine::Ref<engine::Slider> VolumeSlider::Bind() {
    engine::Ref<engine::Slider> slider(GetComponent<engine::Slider>());
    // Done before the subscription exists, so this assignment does not itself run Change.
    if (AudioManager* audio = AudioManager::Instance())
        slider->SetValue(volume_.read(*audio));
    slider->OnValueChangedAsObservable()
        .Subscribe([this, slider](float) { Change(slider); })
        .AddTo(*this);
    return slider;
}

void VolumeSlider::Change(const engine::Ref<engine::Slider>& slider) {
    float value = slider->Value();
    engine::Log::Info(std::to_string(value));
    if (AudioManager* audio = AudioManager::Instance())
        volume_.write(*audio, value);
}

}  // namespace Other
