#pragma once
// A controller that moves a character model's parameters each frame (look-at, sway). The
// model runs its drivers after the animator and before it deforms.

namespace engine {

class ModelPose;

class ParameterDriver {
  public:
    virtual ~ParameterDriver() = default;
    virtual void Drive(ModelPose& pose, float deltaTime) = 0;
};

}  // namespace engine
