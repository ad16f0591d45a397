#include "app/GameApp.h"

#include <SDL.h>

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
#include "engine/store/Store.h"
#include "engine/ui/InputField.h"

namespace {

engine::Vector2 ToScreen(engine::Vector2 canvasPixel) {
    return {canvasPixel.x, canvasPixel.y};
}

}  // namespace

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
        engine::render::WindowOptions window;
        window.title = kTitle;
        window.size = {options.width, options.height};
        window.fullscreen = options.fullscreen;
        display_ = engine::render::Display::CreateWindowed(window);
        audio_ = engine::OpenAudioDevice(engine::AudioBackend::Mixer, clock);
    }
    engine::Audio::SetDevice(audio_.get());
    if (!options.headless) {
        OpenVibrator();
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
    RegisterGameComponents();
    engine_->LoadSceneNow(options.firstScene);
}

void GameApp::ChooseServer(const AppOptions& options) {
    auto& urls = Base::ApiUrlSingleton::Instance();
    const std::string ca = TrustedCaBundle(options.caFile);
    engine::HttpClient::Shared().SetCaBundle(ca);
    if (engine::Device::IsDevelopmentBuild()) {
        std::string server = options.server.empty() ? urls.GetServerUrl() : options.server;
        urls.SetDevelopmentServer(server);
        if (!options.headless)
            std::printf("shrine: server %s, trusting %s\n", server.c_str(),
                        ca.empty() ? "the system's CAs" : ca.c_str());
    } else if (!options.headless) {
        std::printf("shrine: server %s\n", urls.GetServerUrl().c_str());
    }
}

GameApp::~GameApp() {
    // Scenes go before the devices their components use; a normal quit saves the store.
    engine_.reset();
    events_.reset();
    raycaster_.reset();
    renderer_.reset();
    engine::Audio::SetDevice(nullptr);
    if (haptic_) {
        engine::Device::SetVibrator(nullptr);
        SDL_HapticClose(haptic_);
    }
    audio_.reset();
    display_.reset();
    engine::Store::Close();
    engine::Log::SetFile({});
    engine::Log::SetEcho(engine::LogEcho::Everything);
}

// Phones and game pads rumble; a desktop without one simply cannot vibrate.
void GameApp::OpenVibrator() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1)
        return;
    haptic_ = SDL_HapticOpen(0);
    if (!haptic_ || SDL_HapticRumbleInit(haptic_) != 0) {
        engine::Log::Info(std::string("vibration unavailable: ") + SDL_GetError());
        return;
    }
    engine::Device::SetVibrator([haptic = haptic_] { SDL_HapticRumblePlay(haptic, 0.75f, 300); });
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

void GameApp::SyncTextInput() {
    bool want = events_->FocusedField() != nullptr;
    if (want == textInputOn_)
        return;
    textInputOn_ = want;
    if (want) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void GameApp::PumpEvents(bool& quit) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (display_->HandleEvent(e))
            continue;
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID)
                    break;
                engine::Input::Post({e.type == SDL_MOUSEBUTTONDOWN ? engine::PointerAction::Down
                                                                   : engine::PointerAction::Up,
                                     ToScreen(display_->WindowToCanvas(e.button.x, e.button.y))});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID)
                    break;
                engine::Input::Post({engine::PointerAction::Move,
                                     ToScreen(display_->WindowToCanvas(e.motion.x, e.motion.y))});
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID)
                    break;
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                engine::Input::Post(
                    {engine::PointerAction::Wheel,
                     ToScreen(display_->WindowToCanvas(e.wheel.mouseX, e.wheel.mouseY)),
                     e.wheel.preciseY * flip});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                if (e.tfinger.fingerId != 0)
                    break;  // the first finger is the pointer
                auto action = e.type == SDL_FINGERDOWN ? engine::PointerAction::Down
                              : e.type == SDL_FINGERUP ? engine::PointerAction::Up
                                                       : engine::PointerAction::Move;
                engine::Input::Post(
                    {action, ToScreen(display_->Layout().TouchToCanvas(e.tfinger.x, e.tfinger.y))});
                break;
            }
            case SDL_TEXTINPUT:
                events_->PostText(e.text.text);
                break;
            case SDL_TEXTEDITING:
                events_->PostComposition(e.edit.text);
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_BACKSPACE)
                    events_->PostBackspace();
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                    events_->PostSubmit();
                }
                break;
            default:
                break;
        }
    }
}

int GameApp::RunWindowed() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    bool quit = false;
    while (!quit) {
        PumpEvents(quit);
        auto now = clock::now();
        // A long stall (a dragged window) must not become one giant step.
        float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        last = now;
        engine_->Frame(dt);  // draws in its render phase
        SyncTextInput();
        display_->Present();
        int fps = engine_->TargetFrameRate() > 0 ? engine_->TargetFrameRate() : 60;
        auto frameEnd = now + std::chrono::microseconds(1000000 / fps);
        std::this_thread::sleep_until(frameEnd);
    }
    return 0;
}
