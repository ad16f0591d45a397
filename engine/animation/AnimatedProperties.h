#pragma once
// What an animator drives: named float values on a component of the same object.

#include <string>

namespace engine {

class AnimatedProperties {
  public:
    virtual ~AnimatedProperties() = default;
    virtual void SetAnimatedValue(const std::string& name, float value) = 0;
    // What a value is when nothing moves it.
    virtual float RestValue(const std::string& /*name*/) const { return 0; }
};

}  // namespace engine
