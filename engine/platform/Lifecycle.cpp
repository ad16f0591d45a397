/*
 * Turns background, foreground and termination notices into store saves and held or released
 * sound, with one flag dropping repeats.
 */
#include "engine/platform/Lifecycle.h"

#include <exception>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace engine {
namespace {

void SaveStore(const char* when) {
    if (!Store::IsOpen())
        return;
    // A std::exception from the save ends here as a log line, so EnterBackground still goes on to
    // hold the sound.
    try {
        Store::Current().Save();
    } catch (const std::exception& error) {
        Log::Error(std::string("lifecycle: saving the store ") + when + " failed: " + error.what());
    }
}

}  // namespace

void Lifecycle::EnterBackground() {
    if (background_)
        return;
    background_ = true;
    Log::Info("lifecycle: in the background");
    SaveStore("on going to the background");
    if (audio_)
        audio_->HoldOutput(true);
}

void Lifecycle::EnterForeground() {
    if (!background_)
        return;
    background_ = false;
    Log::Info("lifecycle: back in the foreground");
    if (audio_)
        audio_->HoldOutput(false);
}

void Lifecycle::Terminating() {
    // The background flag is not consulted, so changes made since the background save are still
    // written.
    SaveStore("as the app ends");
}

}  // namespace engine
