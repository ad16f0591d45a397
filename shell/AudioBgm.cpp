#include "shell/AudioBgm.h"

#include "engine/core/Log.h"
#include "shell/AudioManager.h"

namespace Other {

void AudioBgm::Awake() {
    BgmSlider = engine::Ref<engine::Slider>(GetComponent<engine::Slider>());
    if (AudioManager* audio = AudioManager::Instance())
        BgmSlider->SetValue(audio->GetBgmVolume());
    BgmSlider->OnValueChangedAsObservable().Subscribe([this](float) { ChangeBgm(); }).AddTo(*this);
}

void AudioBgm::ChangeBgm() {
    float value = BgmSlider->Value();
    engine::Log::Info(std::to_string(value));
    if (AudioManager* audio = AudioManager::Instance())
        audio->ChangeVolumeBgm(value);
}

}  // namespace Other
