#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "shell/SingletonComponent.h"

namespace Base {

// Fades the scene's "FadePanel" image by fixed steps per frame (not per second).
class FadePanelManager : public SingletonComponent<FadePanelManager> {
  public:
    float fadeSpeed2 = 0.01f;  // opacity removed per frame while fading in
    float fadeSpeed = 0.05f;   // opacity added per frame while fading out
    float red = 0, green = 0, blue = 0, alfa = 0;
    bool isFadeIn = false;
    bool isFadeOut = false;
    engine::Ref<engine::Image> fadeImage;

    void Start() override;
    void Update() override;
    void StartFadeIn();
    void StartFadeOut();
    void SetAlpha();

    static void Fields(engine::FieldList<FadePanelManager>& fields);
};

}  // namespace Base
