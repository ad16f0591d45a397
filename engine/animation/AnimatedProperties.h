#pragma once
// What an animator drives: named float values on a component of the same object.

#include <string>

namespace engine {

class AnimatedProperties {
  public:
    virtual ~AnimatedProperties() = default;
    virtual void SetAnimatedValue(const std::string& name, float value) = 0;
};

}  // namespace engine
