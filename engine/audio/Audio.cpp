/*
 * Keeps one process-wide pointer to a sound device, which is set from outside and not owned here.
 */
#include "engine/audio/Audio.h"

#include <stdexcept>

namespace engine {
namespace {
AudioDevice* g_device = nullptr;
}

AudioDevice& Audio::Device() {
    if (!g_device)
        throw std::logic_error("no sound device is open");
    return *g_device;
}

void Audio::SetDevice(AudioDevice* device) {
    g_device = device;
}

}  // namespace engine
