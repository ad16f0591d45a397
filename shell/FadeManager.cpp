#include "shell/FadeManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/SceneRenderer.h"

namespace {

// No renderer counts as ready, so the black hold ends at once.
bool TexturesReady() {
    const engine::SceneRenderer* renderer = engine::SceneRenderer::Current();
    return renderer == nullptr || renderer->TexturesReady();
}

}  // namespace

FadeManager* FadeManager::Instance() {
    FadeManager* found = Lookup();
    if (!found)
        engine::Log::Error(engine::ComponentRegistry::NameOf<FadeManager>() + "is nothing");
    return found;
}

void FadeManager::Awake() {
    if (!KeepSingleInstance(true))
        return;
    overlay_ =
        engine::Ref<engine::ScreenOverlay>(&gameObject().AddComponent<engine::ScreenOverlay>());
    overlay_->sortingOrder = 1000;
}

void FadeManager::LoadScene(std::string scene, float interval) {
    TransScene(std::move(scene), interval).Forget();
}

void FadeManager::ShowOverlay() {
    if (!overlay_)
        return;
    overlay_->visible = isFading;
    overlay_->color = fadeColor.WithAlpha(fadeAlpha);
}

engine::Task<void> FadeManager::TransScene(std::string scene, float interval) {
    // One move at a time: a second one started under the fade would load its scene after
    // the first and leave the player somewhere they did not choose last.
    if (isFading) {
        engine::Log::Info("scene move to " + scene + " dropped: a move is under way");
        co_return;
    }
    engine::Engine& engine = engine::Engine::Current();
    isFading = true;
    float time = 0;
    while (time <= interval) {
        fadeAlpha = engine::Lerp(0, 1, time / interval);
        ShowOverlay();
        time += engine.GetTime().deltaTime;
        co_await engine::NextFrame();
    }
    engine.LoadScene(scene);  // at the end of this frame, drawn black
    fadeAlpha = 1;
    ShowOverlay();
    co_await engine::NextFrame();
    // Black until the renderer has drawn the new scene with every texture it needs, for a
    // bounded time; then the fade-in goes on from its first step.
    for (float waited = 0; waited < kMaxTextureWait && !TexturesReady();
         waited += engine.GetTime().deltaTime) {
        co_await engine::NextFrame();
    }
    time = engine.GetTime().deltaTime;
    while (time <= interval) {
        fadeAlpha = engine::Lerp(1, 0, time / interval);
        ShowOverlay();
        time += engine.GetTime().deltaTime;
        co_await engine::NextFrame();
    }
    isFading = false;
    ShowOverlay();
}
