#include "engine/platform/desktop/DesktopPlatform.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/ads/TestAdPlayer.h"
#include "engine/ads/VideoAdSdk.h"
#include "engine/audio/OpenAudioDevice.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/http/HttpClient.h"
#include "engine/platform/SdlWindow.h"

namespace engine {

DesktopPlatform::~DesktopPlatform() {
    if (haptic_) {
        Device::SetVibrator(nullptr);
        SDL_HapticClose(haptic_);
    }
}

LogEcho DesktopPlatform::ConsoleEcho(bool verbose) const {
    return verbose ? LogEcho::Everything : LogEcho::ErrorsOnly;
}

// The game draws in software, the pixels the headless screenshots show, and a still frame
// costs it nothing; a GL context for the window (or for SDL's window surface) would load the
// driver for no gain (Mesa's: 90 MB and a tenth of a second at start). The environment
// may still ask for another.
std::unique_ptr<render::Display> DesktopPlatform::OpenDisplay(const WindowOptions& options) {
    WindowOptions software = options;
    if (software.renderDriver.empty())
        software.renderDriver = "software";
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    auto display = OpenSdlWindow(software);
    SayMissing("safe area", "the whole window is safe");
    return display;
}

std::unique_ptr<AudioDevice> DesktopPlatform::OpenAudio(EngineClock clock) {
    return OpenAudioDevice(AudioBackend::Mixer, std::move(clock));
}

// A window plays a test ad the player can watch; its events come from the SDK's thread.
void DesktopPlatform::ServeAds(ads::VideoAdSdk& sdk) {
    ads::TestAdPlayer::Install(sdk);
}

void DesktopPlatform::ServeHttp(HttpClient& http, Engine& engine) {
    http.HookInto(engine);
}

void DesktopPlatform::Served() {
    OpenVibrator();
}

// Phones and game pads rumble; a desktop without one simply cannot vibrate.
void DesktopPlatform::OpenVibrator() {
    if (haptic_)
        return;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1) {
        SayMissing("vibration", "Vibrate does nothing");
        return;
    }
    haptic_ = SDL_HapticOpen(0);
    if (!haptic_ || SDL_HapticRumbleInit(haptic_) != 0) {
        SayMissing("vibration", std::string("Vibrate does nothing (") + SDL_GetError() + ")");
        if (haptic_)
            SDL_HapticClose(haptic_);
        haptic_ = nullptr;
        return;
    }
    Device::SetVibrator([haptic = haptic_] { SDL_HapticRumblePlay(haptic, 0.75f, 300); });
}

void DesktopPlatform::AfterFrame() {
    textInput_.Follow(Parts()->events, Parts()->display);
    Parts()->display.Present();
}

int DesktopPlatform::RunLoop() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    bool running = true;
    while (running) {
        if (AppLifecycle().InBackground()) {
            // Nothing to draw or time out of sight: sleep until the window comes back.
            SDL_WaitEventTimeout(nullptr, 250);
            running = Frame(0);
            last = clock::now();
            continue;
        }
        auto now = clock::now();
        // A long stall (a dragged window) must not become one giant step.
        float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        last = now;
        running = Frame(dt);
        int fps = Parts()->engine.TargetFrameRate() > 0 ? Parts()->engine.TargetFrameRate() : 60;
        std::this_thread::sleep_until(now + std::chrono::microseconds(1000000 / fps));
    }
    return 0;
}

}  // namespace engine
