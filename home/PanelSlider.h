#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "shell/SingletonComponent.h"

// The home screen's side menu: hidden off the left edge, slid in and out by its button.
class PanelSlider : public SingletonComponent<PanelSlider> {
  public:
    static constexpr float kStartX = -20;
    static constexpr float kHiddenX = -15;
    static constexpr float kSlideSeconds = 0.5f;

    engine::Ref<engine::GameObject> Panel;
    engine::Vector3 BasePosition;
    bool MenuOpenFlg = false;

    void Start() override;
    void Slide();

    static void Fields(engine::FieldList<PanelSlider>& fields);
};
