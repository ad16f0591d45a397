#pragma once
// The platform of the script runner and the tests; Platform.h lists what it implements.
// Its frames are stepped by the caller on the manual clock, and each one starts once the
// replies of requests under way and the ad events raised so far have arrived, so a run
// takes the same frames on any machine.

#include "engine/platform/Platform.h"

namespace engine {

class HeadlessPlatform final : public Platform {
  public:
    // Starts SDL's event queue alone, so tests can inject lifecycle and device events.
    HeadlessPlatform();
    ~HeadlessPlatform() override;

    const char* Name() const override { return "headless"; }
    LogEcho ConsoleEcho(bool verbose) const override;
    std::unique_ptr<render::Display> OpenDisplay(const WindowOptions& options) override;
    bool DrawsEveryFrame() const override { return false; }
    std::unique_ptr<AudioDevice> OpenAudio(EngineClock clock) override;
    void ServeAds(ads::VideoAdSdk& sdk) override;
    void ServeHttp(HttpClient& http, Engine& engine) override;
    int RunLoop() override;

  private:
    void BeforeFrame() override;

    ads::VideoAdSdk* ads_ = nullptr;
};

}  // namespace engine
