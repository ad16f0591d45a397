/*
 * Ties the shared slider logic to the hub's music volume, read and write.
 */
#include "shell/AudioBgm.h"

#include "shell/AudioManager.h"

namespace Other {

AudioBgm::AudioBgm()
    : VolumeSlider({[](AudioManager& hub) { return hub.GetBgmVolume(); },
                    [](AudioManager& hub, float value) { hub.ChangeVolumeBgm(value); }}) {}

}  // namespace Other
