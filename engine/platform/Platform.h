#pragma once
// The one contract a port implements: everything that differs between the places the game
// runs lives behind it, never in game code. Three platforms implement it.
//
// Desktop (desktop/DesktopPlatform, SDL2):
//   - window and main loop: a resizable SDL window drawn through render::Display (F11 for
//     full screen, letterboxed to the canvas), our own loop in real time (RunLoop);
//   - lifecycle: the window minimised and restored, and SDL's app events, go to Lifecycle;
//   - render-device reset: SDL's render reset events; the scene renderer restores every
//     texture from its source (file, text) before its next draw;
//   - data folder: $XDG_DATA_HOME/APP (when absolute) or ~/.local/share/APP (DataFolder.h);
//   - fonts: fontconfig (FontFiles.h); SVG rasters: librsvg (SvgRaster.h);
//   - HTTP: libcurl's multi interface (HttpTransport.h);
//   - text input: SDL's text input with the system's input method while a field has the
//     focus, the method's candidate window at the field;
//   - vibration: the first SDL haptic device;
//   - audio start: SDL2_mixer at once (none: silent, said in the log);
//   - ads: a visible test ad plays in the window; the SDK's events come from its own thread.
//   Missing: a safe area (the whole window is safe), an on-screen keyboard where SDL
//   reports none, vibration without a haptic device.
// Headless (headless/HeadlessPlatform, the script runner's and the tests'):
//   - no window: a memory surface drawn by SDL's software renderer, only for screenshots;
//   - no loop of its own: the script or the test steps Frame on the manual clock;
//   - lifecycle and device resets: the same SDL events, injected by tests;
//   - data folder, fonts, SVG rasters, HTTP: the desktop's; each frame first waits for the
//     replies of requests under way and for the ad events raised so far, so a run takes the
//     same frames on any machine (in a page, the web build's script runs, replies come
//     between frames);
//   - text input: none, scripts type into fields; sound: silent, recorded for tests; ads:
//     outcomes are scripted.
//   Missing, by design: a window, sound, vibration, an input method.
// Web (web/WebPlatform, emscripten, built by the web toolchain):
//   - window and main loop: the page's canvas through SDL's emscripten backend, frames
//     from the browser's animation frames (emscripten_set_main_loop);
//     each frame's own work timed for the page's benchmark (web/WebFrameTimes.h);
//   - lifecycle: the page hidden and shown;
//   - data folder: a folder kept in the browser's storage (IndexedDB), written out after
//     every save; fonts: a font file shipped with the page;
//   - SVG rasters: the browser's renderer through a canvas; HTTP: the browser's fetch;
//   - text input: the page's own input over the field, for the on-screen keyboard;
//   - audio start: after the player's first touch, as browsers require;
//   - safe area: the page's CSS env(safe-area-inset-*);
//   - vibration: navigator.vibrate; ads: the test ad in the canvas, the SDK's events
//     delivered on the main loop when the page has no threads (Threads.h).
// A service a device lacks is said once in the debug log (SayMissing), so a port or a
// tester knows what the player will not get.

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/platform/Lifecycle.h"
#include "engine/platform/SdlEvents.h"
#include "engine/render/Display.h"

namespace engine {

class Engine;
class EventSystem;
class HttpClient;
namespace ads {
class VideoAdSdk;
}

struct WindowOptions {
    std::string title{};  // the application's name
    Size size{540, 960};  // window points; also the canvas aspect (headless: its pixels)
    bool fullscreen = false;
    // SDL video driver ("x11", "wayland", "dummy"...). Empty: SDL_VIDEODRIVER or SDL's own
    // pick. Tests name one; with no display SDL would silently pick an invisible one.
    std::string videoDriver{};
    // SDL render driver ("opengl", "software"...). Empty: SDL's best.
    std::string renderDriver{};
};

// What the platform serves once the app has made it; all of it outlives the platform's
// use of it (until the platform goes or serves other parts).
struct PlatformParts {
    Engine& engine;
    render::Display& display;
    EventSystem& events;
    AudioDevice& audio;
};

class Platform {
  public:
    // This build's platform: headless when asked, else the desktop's, or the web's in the
    // web build.
    static std::unique_ptr<Platform> Create(bool headless);
    virtual ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    virtual const char* Name() const = 0;

    // How much of the debug log the console shows; `verbose` asks for all of it.
    virtual LogEcho ConsoleEcho(bool verbose) const = 0;
    // The screen. Throws std::runtime_error with SDL's reason when it cannot be opened.
    virtual std::unique_ptr<render::Display> OpenDisplay(const WindowOptions& options) = 0;
    // Whether every frame is drawn; headless draws only for screenshots.
    virtual bool DrawsEveryFrame() const = 0;
    // The sound device; `clock` is the engine's time.
    virtual std::unique_ptr<AudioDevice> OpenAudio(EngineClock clock) = 0;
    // Who shows video ads and how their events reach the game.
    virtual void ServeAds(ads::VideoAdSdk& sdk) = 0;
    // How the HTTP client is serviced in the frames of `engine`.
    virtual void ServeHttp(HttpClient& http, Engine& engine) = 0;

    // Starts serving the app: its events, lifecycle, text input and device services.
    void Serve(const PlatformParts& parts);
    // One frame: the pending events, then, unless the app is in the background, the
    // engine's frame of `seconds`, the text input following the focus and the picture
    // shown. Returns false once the player has quit. The web's animation frames call it
    // one at a time; the other loops call it in turn.
    bool Frame(float seconds);
    // Frames until the player quits; returns the exit code. Desktop: our loop in real
    // time. Web: hands Frame to the browser's animation frames and never returns (the
    // caller's stack is kept, its objects stay valid). Headless has no loop: scripts and
    // tests step Frame; it throws std::logic_error.
    virtual int RunLoop() = 0;

    Lifecycle& AppLifecycle() { return lifecycle_; }

    // Says once per run that this device lacks `service`, whoever asks again.
    static void SayMissing(const std::string& service, const std::string& consequence);

  protected:
    Platform() = default;

    const std::optional<PlatformParts>& Parts() const { return parts_; }
    bool QuitRequested() const { return events_ && events_->QuitRequested(); }

    // After Serve: a platform takes up its device services (and gives them back when it
    // goes).
    virtual void Served() {}
    // Before the events of every frame.
    virtual void BeforeFrame() {}
    // After the engine's frame: text input, presenting the picture.
    virtual void AfterFrame() {}

  private:
    Lifecycle lifecycle_;
    std::optional<PlatformParts> parts_;
    std::unique_ptr<SdlEvents> events_;
};

}  // namespace engine
