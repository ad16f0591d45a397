#pragma once
// An engine on the manual clock with one object and a float property to tween.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenFixture : public testing::Test {
  protected:
    void Frames(int count, float deltaTime) {
        for (int i = 0; i < count; ++i)
            engine.Frame(deltaTime);
    }
    Tween Fade(float endValue, float duration) {
        return DOFade(
            object, [this] { return value; },
            [this](float v) {
                value = v;
                writes++;
            },
            endValue, duration);
    }

    Engine engine;
    GameObject& object = CreateObject("Target");
    float value = 0;
    int writes = 0;
};

}  // namespace engine
