#include "app/GameApp.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "api/ApiUrlSingleton.h"
#include "app/DevelopmentServer.h"
#include "app/RegisterGame.h"
#include "engine/ads/TestAdPlayer.h"
#include "engine/ads/VideoAdSdk.h"
#include "engine/audio/Audio.h"
#include "engine/audio/OpenAudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/graphics/UiRaycaster.h"
#include "engine/http/HttpClient.h"
#include "engine/platform/Platform.h"
#include "engine/store/Store.h"
#include "engine/ui/InputField.h"

GameApp::GameApp(const AppOptions& options) {
    std::filesystem::path dataDir = options.dataDir.empty()
                                        ? engine::Store::DefaultDataDir(kDataFolder)
                                        : std::filesystem::path(options.dataDir);
    engine::Store::Open(dataDir);
    // A player sees errors; the whole debug log is in the data folder.
    engine::Log::SetFile(dataDir / "shrine.log");
    engine::Log::SetEcho(options.headless || options.verbose ? engine::LogEcho::Everything
                                                             : engine::LogEcho::ErrorsOnly);
    ChooseServer(options);
    engine_ = std::make_unique<engine::Engine>();
    // Headless, replies arrive in the frame that polls for them, so a run takes the same
    // frames whatever the machine's speed.
    engine::HttpClient::Shared().HookInto(*engine_, options.headless);
    engine::Engine* engine = engine_.get();
    auto clock = [engine] { return engine->GetTime().time; };
    if (options.headless) {
        display_ = engine::render::Display::CreateHeadless({options.width, options.height});
        audio_ = engine::OpenAudioDevice(engine::AudioBackend::Recording, clock);
    } else {
        engine::WindowOptions window;
        window.title = kTitle;
        window.size = {options.width, options.height};
        window.fullscreen = options.fullscreen;
        display_ = engine::Platform::OpenWindow(window);
        audio_ = engine::OpenAudioDevice(engine::AudioBackend::Mixer, clock);
    }
    engine::Audio::SetDevice(audio_.get());
    if (!options.headless) {
        // Headless runs script how ads end; a window plays a test ad the player can watch.
        engine::ads::TestAdPlayer::Install(engine::ads::VideoAdSdk::Shared());
    }
    renderer_ = std::make_unique<engine::SceneRenderer>(*engine_, *display_);
    // Headless frames are drawn only when a screenshot asks for one.
    renderer_->SetDrawEveryFrame(!options.headless);
    raycaster_ = std::make_unique<engine::UiRaycaster>(*engine_);
    events_ = std::make_unique<engine::EventSystem>(
        *engine_, [this](engine::Vector2 canvasPoint) { return raycaster_->Raycast(canvasPoint); },
        [this](engine::Vector2 screen) { return renderer_->ScreenToCanvas(screen); });
    if (!options.headless)
        platform_ = std::make_unique<engine::Platform>(*display_, *events_);
    RegisterGameComponents();
    engine_->LoadSceneNow(options.firstScene);
}

void GameApp::ChooseServer(const AppOptions& options) {
    auto& urls = Base::ApiUrlSingleton::Instance();
    const std::string ca = TrustedCaBundle(options.caFile);
    engine::HttpClient::Shared().SetCaBundle(ca);
    if (engine::Device::IsDevelopmentBuild()) {
        if (!options.server.empty())
            urls.SetDevelopmentServer(options.server);
        if (!options.headless)
            std::printf("shrine: server %s, trusting %s\n", urls.GetServerUrl().c_str(),
                        ca.empty() ? "the system's CAs" : ca.c_str());
    } else if (!options.headless) {
        std::printf("shrine: server %s\n", urls.GetServerUrl().c_str());
    }
}

GameApp::~GameApp() {
    // Scenes go before the devices their components use; a normal quit saves the store.
    engine_.reset();
    platform_.reset();
    events_.reset();
    raycaster_.reset();
    renderer_.reset();
    engine::Audio::SetDevice(nullptr);
    audio_.reset();
    display_.reset();
    engine::Store::Close();
    engine::Log::SetFile({});
    engine::Log::SetEcho(engine::LogEcho::Everything);
}

engine::RecordingAudioDevice* GameApp::Recorder() const {
    return dynamic_cast<engine::RecordingAudioDevice*>(audio_.get());
}

engine::Vector2 GameApp::ScreenPointOf(const engine::GameObject& object) const {
    if (object.HasRect())
        return object.WorldRect().Center() * renderer_->CanvasScale();
    if (engine::Camera* camera = engine::Camera::Main()) {
        return camera->WorldToScreenPoint(object.Position()).xy();
    }
    return object.Position().xy();
}

void GameApp::StepHeadless() {
    // Like the replies of requests in flight, ad events raised so far arrive before the next
    // frame, so a run takes the same frames on any machine.
    engine::ads::VideoAdSdk::Shared().WaitIdle();
    engine_->Frame(kHeadlessFrame);
}

void GameApp::RunHeadless(double seconds) {
    // The margin absorbs the float frame length, so 0.3 s is 18 frames, not 19.
    int frames = static_cast<int>(std::ceil(seconds / kHeadlessFrame - 1e-4));
    for (int i = 0; i < frames; ++i)
        StepHeadless();
}

void GameApp::TapHeadless(const engine::GameObject& object) {
    engine::Vector2 at = ScreenPointOf(object);
    engine::Input::Post({engine::PointerAction::Down, at});
    StepHeadless();
    engine::Input::Post({engine::PointerAction::Up, at});
    StepHeadless();
}

bool GameApp::TypeHeadless(const engine::GameObject& field, const std::string& text) {
    TapHeadless(field);
    engine::InputField* focused = events_->FocusedField();
    if (!focused)
        return false;
    focused->SetText("");  // a script types the whole name, as a player correcting it would
    events_->PostText(text);
    StepHeadless();
    events_->PostSubmit();
    StepHeadless();
    return true;
}

void GameApp::Screenshot(const std::string& path) {
    renderer_->Draw();
    display_->SaveScreenshot(path);
}

int GameApp::RunWindowed() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    bool quit = false;
    while (!quit) {
        platform_->PumpEvents(quit);
        auto now = clock::now();
        // A long stall (a dragged window) must not become one giant step.
        float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        last = now;
        engine_->Frame(dt);  // draws in its render phase
        platform_->FollowTextFocus();
        display_->Present();
        int fps = engine_->TargetFrameRate() > 0 ? engine_->TargetFrameRate() : 60;
        auto frameEnd = now + std::chrono::microseconds(1000000 / fps);
        std::this_thread::sleep_until(frameEnd);
    }
    return 0;
}
