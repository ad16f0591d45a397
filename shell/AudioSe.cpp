#include "shell/AudioSe.h"

#include "engine/core/Log.h"
#include "shell/AudioManager.h"

namespace Other {

void AudioSe::Awake() {
    SeSlider = engine::Ref<engine::Slider>(GetComponent<engine::Slider>());
    if (AudioManager* audio = AudioManager::Instance())
        SeSlider->SetValue(audio->GetSeVolume());
    SeSlider->OnValueChangedAsObservable().Subscribe([this](float) { ChangeSe(); }).AddTo(*this);
}

void AudioSe::ChangeSe() {
    float value = SeSlider->Value();
    engine::Log::Info(std::to_string(value));
    if (AudioManager* audio = AudioManager::Instance())
        audio->ChangeVolumeSe(value);
}

}  // namespace Other
