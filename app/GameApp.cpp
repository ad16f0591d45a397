/*
 * Builds the running game in order of dependence: platform, store and log, server choice, engine,
 * devices, renderer and input, then the first scene. After that either the platform's loop drives
 * it or a caller steps headless frames one by one. The store, log, HTTP client, ads and audio
 * device are shared by the whole process, so the constructor sets them up before a scene can use
 * them and the destructor detaches those it opened or set.
 */
#include "app/GameApp.h"

#include <cmath>
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "api/ApiUrlSingleton.h"
#include "app/DevelopmentServer.h"
#include "app/RegisterGame.h"
#include "engine/ads/VideoAdSdk.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/graphics/UiRaycaster.h"
#include "engine/http/HttpClient.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"
#include "engine/store/Store.h"

GameApp::GameApp(const AppOptions& options)
    : platform_(engine::Platform::Create(options.headless)) {
    std::filesystem::path dataDir = options.dataDir.empty()
                                        ? engine::AppDataFolder(kDataFolder)
                                        : std::filesystem::path(options.dataDir);
    engine::Store::Open(dataDir);
    // A player sees errors; the whole debug log is in the data folder.
    engine::Log::SetFile(dataDir / "shrine.log");
    engine::Log::SetEcho(platform_->ConsoleEcho(options.verbose));
    // Comes after the log is set up, because it writes a line there, and before the scene loads,
    // so that the scene's first request already goes to the chosen server.
    ChooseServer(options);
    engine_ = std::make_unique<engine::Engine>();
    platform_->ServeHttp(engine::HttpClient::Shared(), *engine_);
    engine::Engine* engine = engine_.get();
    display_ = platform_->OpenDisplay({.title = kTitle,
                                       .size = {options.width, options.height},
                                       .fullscreen = options.fullscreen});
    // The device gets a function, not a number, so each call reads the engine's time as it is
    // then.
    audio_ = platform_->OpenAudio([engine] { return engine->GetTime().time; });
    engine::Audio::SetDevice(audio_.get());
    platform_->ServeAds(engine::ads::VideoAdSdk::Shared());
    renderer_ = std::make_unique<engine::SceneRenderer>(*engine_, *display_);
    renderer_->SetDrawEveryFrame(platform_->DrawsEveryFrame());
    raycaster_ = std::make_unique<engine::UiRaycaster>(*engine_);
    // Both functions capture this and look up the raycaster and renderer when called, so those
    // must exist before input arrives, and the GameApp must stay where it was built.
    events_ = std::make_unique<engine::EventSystem>(
        *engine_, [this](engine::Vector2 canvasPoint) { return raycaster_->Raycast(canvasPoint); },
        [this](engine::Vector2 screen) { return renderer_->ScreenToCanvas(screen); });
    platform_->Serve({*engine_, *display_, *events_, *audio_});
    // Has to come before the scene loads, since a layout can only use components that are
    // registered.
    RegisterGameComponents();
    engine_->LoadSceneNow(options.firstScene);
}

void GameApp::ChooseServer(const AppOptions& options) {
    auto& urls = Base::ApiUrlSingleton::Instance();
    const std::string ca = TrustedCaBundle(options.caFile);
    engine::HttpClient::Shared().SetCaBundle(ca);
    std::string line;
    if (engine::Device::IsDevelopmentBuild()) {
        // A release build ignores the server option and keeps the address it already has.
        if (!options.server.empty())
            urls.SetDevelopmentServer(options.server);
        line = "shrine: server " + urls.GetServerUrl() + ", trusting " +
               (ca.empty() ? std::string("the system's CAs") : ca);
    } else {
        line = "shrine: server " + urls.GetServerUrl();
    }
    // The log keeps it; a console that does not show the log's ordinary lines (errors
    // only, or a release build) gets it printed once.
    engine::Log::Info(line);
    const bool echoed = platform_->ConsoleEcho(options.verbose) == engine::LogEcho::Everything &&
                        engine::Device::IsDevelopmentBuild();
    if (!echoed)
        std::printf("%s\n", line.c_str());
}

GameApp::~GameApp() {
    // Scenes go before the devices their components use; a normal quit saves the store.
    engine_.reset();
    events_.reset();
    raycaster_.reset();
    renderer_.reset();
    // The shared pointer is cleared before the device is destroyed, so sound code cannot reach a
    // dead object.
    engine::Audio::SetDevice(nullptr);
    audio_.reset();
    display_.reset();
    engine::Store::Close();
    platform_.reset();
    // The log is detached last, so what the teardown above writes still reaches the file.
    engine::Log::SetFile({});
    engine::Log::SetEcho(engine::LogEcho::Everything);
}

engine::RecordingAudioDevice* GameApp::Recorder() const {
    // The cast gives null for a device that plays real sound, and callers have to check for it.
    return dynamic_cast<engine::RecordingAudioDevice*>(audio_.get());
}

engine::Vector2 GameApp::ScreenPointOf(const engine::GameObject& object) const {
    if (object.HasRect())
        return object.WorldRect().Center() * renderer_->CanvasScale();
    // An object without a rect stands in the world, so the main camera projects it; with no camera
    // its position is taken as pixels unchanged.
    if (engine::Camera* camera = engine::Camera::Main()) {
        return camera->WorldToScreenPoint(object.Position()).xy();
    }
    return object.Position().xy();
}

void GameApp::StepHeadless() {
    platform_->Frame(kHeadlessFrame);
#ifdef __EMSCRIPTEN__
    // A page's script run hands the browser its turn after each frame (ASYNCIFY keeps the
    // runner's stack), so fetch replies and the console come through.
    emscripten_sleep(0);
#endif
}

void GameApp::RunHeadless(double seconds) {
    for (int i = HeadlessFrames(seconds); i > 0; --i)
        StepHeadless();
}

int GameApp::HeadlessFrames(double seconds) {
    // The margin absorbs the float frame length, so 0.3 s is 18 frames, not 19.
    return static_cast<int>(std::ceil(seconds / kHeadlessFrame - 1e-4));
}

void GameApp::Screenshot(const std::string& path) {
    // Headless frames pass undrawn, so the picture has to be drawn here to show the state after
    // the last step.
    renderer_->Draw();
    display_->SaveScreenshot(path);
}

int GameApp::Run() {
    return platform_->RunLoop();
}
