#pragma once

#include <string>

#include "engine/core/Task.h"
#include "engine/ui/ScreenOverlay.h"
#include "shell/SingletonComponent.h"

// The scene-fade service: fades the screen to black, loads the scene, fades back. Its
// overlay takes every touch while it shows, and a move asked for during another is
// dropped.
class FadeManager : public SingletonComponent<FadeManager> {
  public:
    engine::Color fadeColor = engine::Color::Black();
    float fadeAlpha = 0;
    bool isFading = false;

    // The interval of nearly every scene move: 0.6 s from the first darkening to clear.
    static constexpr float kSceneFade = 0.3f;
    // The longest the screen stays black after a load for the renderer to fill the new
    // scene's textures, so a picture that never finishes cannot keep it dark.
    static constexpr float kMaxTextureWait = 0.5f;

    // Unlike other managers, an absent fade service is an error.
    static FadeManager* Instance();

    void Awake() override;
    // Starts the transition and returns at once.
    void LoadScene(std::string scene, float interval);
    // The transition itself: about twice `interval` long, plus the frames the new scene
    // stays black while the renderer fills its textures (one when they are all cached: the
    // frame that finds out; none for a renderer that draws only when asked).
    engine::Task<void> TransScene(std::string scene, float interval);

  private:
    void ShowOverlay();
    engine::Ref<engine::ScreenOverlay> overlay_;
};
