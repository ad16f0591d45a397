#include "engine/platform/web/WebPlatform.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/ads/TestAdPlayer.h"
#include "engine/ads/VideoAdSdk.h"
#include "engine/audio/OpenAudioDevice.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/http/HttpClient.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/Threads.h"
#include "engine/platform/web/WebFrameTimes.h"

namespace engine {
namespace {

// clang-format off
EM_JS(int, CanVibrateJs, (), { return typeof navigator.vibrate == 'function' ? 1 : 0; });
// clang-format on

// The page's safe area (CSS env(safe-area-inset-*), measured by web/index.html's probe) in
// page pixels from the top-left: left, top, right, bottom edges.
// clang-format off
EM_JS(void, SafeAreaJs, (float* edges), {
    const probe = document.getElementById('safe-area');
    const box = probe ? probe.getBoundingClientRect() : {left: 0, top: 0, right: innerWidth, bottom: innerHeight};
    HEAPF32[edges >> 2] = box.left;
    HEAPF32[(edges >> 2) + 1] = box.top;
    HEAPF32[(edges >> 2) + 2] = box.right;
    HEAPF32[(edges >> 2) + 3] = box.bottom;
});
// clang-format on
// clang-format off
EM_JS(void, VibrateJs, (int ms), { navigator.vibrate(ms); });
// clang-format on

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
    // Keys typed into the page's text input (WebTextInput) stay there.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    return OpenSdlWindow(options);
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

// The safe area in canvas pixels (origin bottom-left), given to Screen when it changes:
// the notch and rounded corners of a phone held upright, or in the letterbox bars already.
void WebPlatform::FollowSafeArea() {
    float edges[4];
    SafeAreaJs(edges);
    const render::Display& display = Parts()->display;
    const SDL_Rect& canvas = display.Layout().CanvasRect();
    const float density = display.Layout().PixelDensity();
    const float left = std::max(0.0f, edges[0] * density - canvas.x);
    const float top = std::max(0.0f, edges[1] * density - canvas.y);
    const float right = std::min<float>(canvas.w, edges[2] * density - canvas.x);
    const float bottom = std::min<float>(canvas.h, edges[3] * density - canvas.y);
    const Rect safe{left, canvas.h - bottom, right - left, bottom - top};
    if (Screen::Width() == canvas.w && Screen::Height() == canvas.h && safe.x == safeArea_.x &&
        safe.y == safeArea_.y && safe.width == safeArea_.width && safe.height == safeArea_.height)
        return;
    safeArea_ = safe;
    Screen::Set(canvas.w, canvas.h, safe);
}

// Without threads the SDK's events wait in its queue for the main loop.
void WebPlatform::BeforeFrame() {
    FollowSafeArea();
    if (!kHasThreads && ads_)
        ads_->WaitIdle();
}

void WebPlatform::AfterFrame() {
    textInput_.Follow(Parts()->events, Parts()->display);
    Parts()->display.Present();
    MarkFirstFrame();
}

int WebPlatform::RunLoop() {
    lastFrameMs_ = emscripten_get_now();
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto& platform = *static_cast<WebPlatform*>(self);
            const double now = emscripten_get_now();
            // A page out of sight gets no animation frames: the time away is no step.
            const float dt =
                static_cast<float>(std::min((now - platform.lastFrameMs_) / 1000, 0.1));
            platform.lastFrameMs_ = now;
            const bool goOn = platform.Frame(dt);
            RecordFrameTime(emscripten_get_now() - now);
            if (!goOn)
                emscripten_cancel_main_loop();
        },
        this, 0, true);
    return 0;  // not reached: the browser runs the loop
}

}  // namespace engine
