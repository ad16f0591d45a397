#pragma once
// The web platform: the same game compiled by emscripten, in a page on a phone's browser;
// Platform.h lists what it implements. Compiled only under emscripten. The bodies that
// plain SDL and emscripten calls make are here; those marked "web toolchain" are left to
// the web build, which owns the page, the toolchain and the browser tests.

#include "engine/platform/Platform.h"
#include "engine/platform/web/WebTextInput.h"

namespace engine {

class WebPlatform final : public Platform {
  public:
    WebPlatform() = default;
    ~WebPlatform() override;

    const char* Name() const override { return "web"; }
    LogEcho ConsoleEcho(bool verbose) const override;
    std::unique_ptr<render::Display> OpenDisplay(const WindowOptions& options) override;
    bool DrawsEveryFrame() const override { return true; }
    std::unique_ptr<AudioDevice> OpenAudio(EngineClock clock) override;
    void ServeAds(ads::VideoAdSdk& sdk) override;
    void ServeHttp(HttpClient& http, Engine& engine) override;
    int RunLoop() override;

  private:
    void Served() override;
    void BeforeFrame() override;
    void AfterFrame() override;
    void FollowSafeArea();

    WebTextInput textInput_;
    ads::VideoAdSdk* ads_ = nullptr;
    double lastFrameMs_ = 0;
    Rect safeArea_{};
};

}  // namespace engine
