#pragma once
// A sound source of its own on an object (layout name Audio.AudioSource), opened on the
// process's sound device when the component wakes.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class AudioSourceComponent : public Component {
  public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool loop = false;

    void Awake() override;
    void OnDestroy() override;
    // Throws std::logic_error before the component has woken.
    AudioSource& Source();

    static void Fields(FieldList<AudioSourceComponent>& fields);

  private:
    std::unique_ptr<AudioSource> source_;
};

// Makes the audio components available to layouts.
void RegisterAudioComponents();

}  // namespace engine
