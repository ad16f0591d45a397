/*
 * Moves the panel image's opacity by a fixed step per Update while a fade flag is set, so the
 * duration depends on the frame rate. The flags are switched on from outside and cleared here when
 * a fade reaches its end.
 */
#include "shell/FadePanelManager.h"

#include "engine/core/LayoutFields.h"

namespace Base {

void FadePanelManager::Start() {
    engine::GameObject* panel = engine::Engine::Current().Find("FadePanel");
    // The scene needs a "FadePanel" object with an Image, as its colour is read right below.
    fadeImage = engine::Ref<engine::Image>(panel ? panel->GetComponent<engine::Image>() : nullptr);
    const engine::Color& c = fadeImage->color;
    red = c.r;
    green = c.g;
    blue = c.b;
    alfa = c.a;
}

void FadePanelManager::Update() {
    if (isFadeIn)
        StartFadeIn();
    if (isFadeOut)
        StartFadeOut();
}

void FadePanelManager::StartFadeIn() {
    alfa -= fadeSpeed2;
    SetAlpha();
    if (alfa <= 0) {
        isFadeIn = false;
        fadeImage->SetEnabled(false);
        StartFadeOut();
    }
}

// From 0 with the default step of 0.05, full opacity takes about 20 frames.
void FadePanelManager::StartFadeOut() {
    fadeImage->SetEnabled(true);
    alfa += fadeSpeed;
    SetAlpha();
    if (alfa >= 1)
        isFadeOut = false;
}

void FadePanelManager::SetAlpha() {
    fadeImage->color = {red, green, blue, alfa};
}

void FadePanelManager::Fields(engine::FieldList<FadePanelManager>& fields) {
    fields.Add("fadeSpeed2", &FadePanelManager::fadeSpeed2)
        .Add("fadeSpeed", &FadePanelManager::fadeSpeed)
        .Add("isFadeIn", &FadePanelManager::isFadeIn)
        .Add("isFadeOut", &FadePanelManager::isFadeOut);
}

}  // namespace Base
