#pragma once

#include "engine/core/Component.h"

// Fits a full-screen layout rectangle to the screen's safe area every frame.
class SafeArea : public engine::Component {
  public:
    engine::GameObject* rectTransform = nullptr;

    void Awake() override { rectTransform = &gameObject(); }
    void Update() override;
};
