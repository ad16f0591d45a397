/*
 * Ties the shared slider logic to the hub's effect volume, read and write.
 */
#include "shell/AudioSe.h"

#include "shell/AudioManager.h"

namespace Other {

AudioSe::AudioSe()
    : VolumeSlider({[](AudioManager& hub) { return hub.GetSeVolume(); },
                    [](AudioManager& hub, float value) { hub.ChangeVolumeSe(value); }}) {}

}  // namespace Other
