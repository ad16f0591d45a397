/*
 * Picks the port for the build and runs the frame sequence that ports share. Serve must come
 * first, since it stores the parts and builds the event reader that Frame pumps. Ports add their
 * own work through the hooks called around these steps.
 */
#include "engine/platform/Platform.h"

#include <set>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPlatform.h"
#else
#include "engine/platform/desktop/DesktopPlatform.h"
#endif

namespace engine {

std::unique_ptr<Platform> Platform::Create(bool headless) {
    if (headless)
        return std::make_unique<HeadlessPlatform>();
#ifdef __EMSCRIPTEN__
    return std::make_unique<WebPlatform>();
#else
    return std::make_unique<DesktopPlatform>();
#endif
}

Platform::~Platform() = default;

void Platform::SayMissing(const std::string& service, const std::string& consequence) {
    static std::set<std::string> said;
    if (said.insert(service).second)
        Log::Info("platform: this device has no " + service + "; " + consequence);
}

void Platform::Serve(const PlatformParts& parts) {
    // Replaced with emplace because PlatformParts holds references and so cannot be assigned.
    parts_.emplace(parts);
    events_ = std::make_unique<SdlEvents>(parts.display, parts.events, lifecycle_);
    lifecycle_.SetAudio(&parts.audio);
    Served();
}

bool Platform::Frame(float seconds) {
    if (!parts_)
        throw std::logic_error("Platform: a frame before the platform serves the app");
    BeforeFrame();
    // Events go before the background check, so a minimise read here already skips this frame's
    // engine work and a restore resumes it at once.
    events_->Pump();
    if (!lifecycle_.InBackground()) {
        parts_->engine.Frame(seconds);
        AfterFrame();
    }
    return !QuitRequested();
}

}  // namespace engine
