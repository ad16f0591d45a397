#include "engine/platform/headless/HeadlessPlatform.h"

#include <stdexcept>

#include "engine/ads/VideoAdSdk.h"
#include "engine/audio/OpenAudioDevice.h"
#include "engine/http/HttpClient.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform() {
    // Ctrl-C ends a headless run as it ends any program, not as a quit event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("Platform: SDL_InitSubSystem(events): ") +
                                 SDL_GetError());
    Log::Info(
        "platform: headless: no window, sound, vibration or input method; frames on "
        "the manual clock");
}

HeadlessPlatform::~HeadlessPlatform() {
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Scripts and tests read the log as it comes.
LogEcho HeadlessPlatform::ConsoleEcho(bool) const {
    return LogEcho::Everything;
}

std::unique_ptr<render::Display> HeadlessPlatform::OpenDisplay(const WindowOptions& options) {
    return render::Display::CreateHeadless(options.size);
}

std::unique_ptr<AudioDevice> HeadlessPlatform::OpenAudio(EngineClock clock) {
    return OpenAudioDevice(AudioBackend::Recording, std::move(clock));
}

// Outcomes are scripted (finished when none is); the SDK's thread still delivers them.
void HeadlessPlatform::ServeAds(ads::VideoAdSdk& sdk) {
    ads_ = &sdk;
}

// Replies arrive in the frame that polls for them, so a run takes the same frames whatever
// the machine's speed. A page cannot wait inside a frame: the browser's fetch answers
// between frames, so there a script waits for replies with its wait steps.
void HeadlessPlatform::ServeHttp(HttpClient& http, Engine& engine) {
#ifdef __EMSCRIPTEN__
    http.HookInto(engine);
#else
    http.HookInto(engine, true);
#endif
}

// Like the replies of requests in flight, ad events raised so far arrive before the frame.
void HeadlessPlatform::BeforeFrame() {
    if (ads_)
        ads_->WaitIdle();
}

int HeadlessPlatform::RunLoop() {
    throw std::logic_error("Platform: a headless run is stepped by its script, it has no loop");
}

}  // namespace engine
