#pragma once
// The running game: engine, display, sound, store, input and the first scene, on the
// platform it runs on (engine/platform). A window or a page runs the platform's loop;
// headless runs step frames of 1/60 s on the manual clock.

#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/Display.h"

namespace engine {
class SceneRenderer;
class RecordingAudioDevice;
class UiRaycaster;
}  // namespace engine

class GameApp {
  public:
    static constexpr float kHeadlessFrame = 1.0f / 60;
    // The game's name on its window and its data folder's name.
    static constexpr const char* kTitle = "Omikuji Shrine";
    static constexpr const char* kDataFolder = "omikuji-shrine";

    explicit GameApp(const AppOptions& options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // The platform's loop, until the player quits. Returns the exit code.
    int Run();
    // One headless frame on the manual clock (drawn only when asked for a screenshot).
    void StepHeadless();
    // Headless frames until `seconds` have passed on the manual clock (whole frames,
    // rounded up).
    void RunHeadless(double seconds);
    static int HeadlessFrames(double seconds);
    // Draws the current state and writes it as a PNG.
    void Screenshot(const std::string& path);

    engine::Engine& GetEngine() { return *engine_; }
    const engine::render::Display& GetDisplay() const { return *display_; }
    engine::Platform& GetPlatform() { return *platform_; }
    const engine::EventSystem& Events() const { return *events_; }
    engine::EventSystem& Events() { return *events_; }
    // Headless runs record what played; null with real sound.
    engine::RecordingAudioDevice* Recorder() const;
    // Screen pixels (origin bottom-left) of an object's centre.
    engine::Vector2 ScreenPointOf(const engine::GameObject& object) const;

  private:
    void ChooseServer(const AppOptions& options);

    std::unique_ptr<engine::Platform> platform_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::render::Display> display_;
    std::unique_ptr<engine::AudioDevice> audio_;
    std::unique_ptr<engine::SceneRenderer> renderer_;
    std::unique_ptr<engine::UiRaycaster> raycaster_;
    std::unique_ptr<engine::EventSystem> events_;
};
