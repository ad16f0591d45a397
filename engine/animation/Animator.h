#pragma once

#include <memory>
#include <string>

#include "engine/animation/MotionSet.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class AnimatedProperties;

// A state machine over a MotionSet file: plays one state at a time and writes its curves
// into the AnimatedProperties component of its object each frame. Starts in the default
// state; a state that does not loop hands over to its next one when it ends. Disabled, it
// writes nothing and its time stands still.
class Animator : public Component {
  public:
    std::string controller;  // layout: resource path of the motion file

    void Awake() override;
    void Update() override;

    // Restarts the named state; an unknown name is logged and changes nothing.
    void Play(const std::string& state);
    const std::string& CurrentState() const { return state_->name; }
    float StateTime() const { return time_; }

    static void Fields(FieldList<Animator>& fields);

  private:
    void Apply();

    std::unique_ptr<MotionSet> motions_;
    const MotionState* state_ = nullptr;
    float time_ = 0;
};

}  // namespace engine
