/*
 * Builds one backend and hands its ownership to the caller.
 */
#include "engine/audio/OpenAudioDevice.h"

#include <stdexcept>
#include <string>

#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<AudioDevice> OpenAudioDevice(AudioBackend backend, EngineClock clock) {
    if (backend == AudioBackend::Mixer) {
        try {
            // The clock is copied, not moved, because the fallback below still needs it. Only
            // runtime errors lead there: an empty clock or a second open mixer is a logic error
            // and reaches the caller.
            return std::make_unique<MixerAudioDevice>(clock);
        } catch (const std::runtime_error& e) {
            Log::Error(std::string("audio: sound device unavailable, running silent (") + e.what() +
                       ")");
        }
    }
    return std::make_unique<RecordingAudioDevice>(std::move(clock));
}

}  // namespace engine
