#pragma once
// The process's sound device, opened by the app before any scene loads.

#include "engine/audio/AudioDevice.h"

namespace engine {

class Audio {
  public:
    // The device components make their sources on; throws when none is open.
    static AudioDevice& Device();
    static void SetDevice(AudioDevice* device);
};

}  // namespace engine
