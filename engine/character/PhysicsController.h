#pragma once

#include <vector>

#include "engine/character/ParameterDriver.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

// Sways hair, sleeves and ribbons: each of the model file's pendulums hangs from a pivot
// that the head and body parameters move sideways, and writes its swing angle into its
// output parameter. Disabled, it lets the outputs rest.
class PhysicsController : public Component, public ParameterDriver {
  public:
    static constexpr float kStep = 1.0f / 120;
    static constexpr float kGravity = 9.8f;

    void Drive(ModelPose& pose, float deltaTime) override;
    void OnDisable() override;

    // Radians and radians per second of each pendulum, for tests.
    struct Swing {
        float angle = 0, velocity = 0, pivot = 0, pivotVelocity = 0;
        bool started = false;
    };
    const std::vector<Swing>& Swings() const { return swings_; }

  private:
    std::vector<Swing> swings_;
    float pending_ = 0;
};

}  // namespace engine
