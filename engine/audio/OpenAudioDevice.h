#pragma once
// Picks the sound backend: the game asks for Recording when headless and for Mixer
// otherwise. A Mixer request falls back to Recording, with one logged line, when the
// sound device cannot be opened, so a machine without sound still runs the game.

#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

enum class AudioBackend { Mixer, Recording };

std::unique_ptr<AudioDevice> OpenAudioDevice(AudioBackend backend, EngineClock clock);

}  // namespace engine
