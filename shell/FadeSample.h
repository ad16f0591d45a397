#pragma once

#include "engine/core/Component.h"

// Sample of a slow fade to the sample scene.
class FadeSample : public engine::Component {
  public:
    void FadeScene();
};
