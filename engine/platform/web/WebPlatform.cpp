#include "engine/platform/web/WebPlatform.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/ads/TestAdPlayer.h"
#include "engine/ads/VideoAdSdk.h"
#include "engine/audio/OpenAudioDevice.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/http/HttpClient.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/Threads.h"

namespace engine {
namespace {

EM_JS(int, CanVibrateJs, (), { return typeof navigator.vibrate == 'function' ? 1 : 0; });
EM_JS(void, VibrateJs, (int ms), { navigator.vibrate(ms); });

}  // namespace

WebPlatform::~WebPlatform() {
    Device::SetVibrator(nullptr);
}

// The browser's console is the developer's window on a phone.
LogEcho WebPlatform::ConsoleEcho(bool verbose) const {
    return verbose ? LogEcho::Everything : LogEcho::ErrorsOnly;
}

// SDL's window is the page's canvas (web toolchain: the page sizes the canvas by
// devicePixelRatio and sets Module.canvas).
std::unique_ptr<render::Display> WebPlatform::OpenDisplay(const WindowOptions& options) {
    auto display = OpenSdlWindow(options);
    SayMissing("safe area", "the whole canvas is safe");
    return display;
}

// Web toolchain: browsers start sound only after the player's first touch; until then
// SDL's audio context stays suspended and resumes on that touch.
std::unique_ptr<AudioDevice> WebPlatform::OpenAudio(EngineClock clock) {
    return OpenAudioDevice(AudioBackend::Mixer, std::move(clock));
}

void WebPlatform::ServeAds(ads::VideoAdSdk& sdk) {
    ads_ = &sdk;
    ads::TestAdPlayer::Install(sdk);
}

void WebPlatform::ServeHttp(HttpClient& http, Engine& engine) {
    http.HookInto(engine);
}

void WebPlatform::Served() {
    if (CanVibrateJs())
        Device::SetVibrator([] { VibrateJs(300); });
    else
        SayMissing("vibration", "Vibrate does nothing");
}

// Without threads the SDK's events wait in its queue for the main loop.
void WebPlatform::BeforeFrame() {
    if (!kHasThreads && ads_)
        ads_->WaitIdle();
}

// Web toolchain: a phone's on-screen keyboard opens only for a focused page element; SDL's
// text input start and stop are where a hidden input field would be focused and let go.
void WebPlatform::AfterFrame() {
    textInput_.Follow(Parts()->events, Parts()->display);
    Parts()->display.Present();
}

int WebPlatform::RunLoop() {
    lastFrameMs_ = emscripten_get_now();
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto& platform = *static_cast<WebPlatform*>(self);
            const double now = emscripten_get_now();
            // A page out of sight gets no animation frames: the time away is no step.
            const float dt = static_cast<float>(std::min((now - platform.lastFrameMs_) / 1000, 0.1));
            platform.lastFrameMs_ = now;
            if (!platform.Frame(dt))
                emscripten_cancel_main_loop();
        },
        this, 0, true);
    return 0;  // not reached: the browser runs the loop
}

}  // namespace engine
