/*
 * Declares the platform that paces its own frames in RunLoop and, after each one, follows text
 * input and presents the display.
 */
#pragma once
// The desktop platform over SDL2; Platform.h lists what it implements.

#include <SDL.h>

#include "engine/platform/Platform.h"
#include "engine/platform/SdlTextInput.h"

namespace engine {

class DesktopPlatform final : public Platform {
  public:
    DesktopPlatform() = default;
    ~DesktopPlatform() override;

    const char* Name() const override { return "desktop"; }
    LogEcho ConsoleEcho(bool verbose) const override;
    std::unique_ptr<render::Display> OpenDisplay(const WindowOptions& options) override;
    bool DrawsEveryFrame() const override { return true; }
    std::unique_ptr<AudioDevice> OpenAudio(EngineClock clock) override;
    void ServeAds(ads::VideoAdSdk& sdk) override;
    void ServeHttp(HttpClient& http, Engine& engine) override;
    int RunLoop() override;

  private:
    void Served() override;
    void AfterFrame() override;
    void OpenVibrator();

    SdlTextInput textInput_;
    // Null unless a device that can rumble is open. The vibrator given to Device holds this same
    // pointer, so it must be unhooked before the device is closed.
    SDL_Haptic* haptic_ = nullptr;
};

}  // namespace engine
