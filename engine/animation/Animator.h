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
// state; a state that does not loop hands over to its next one when it ends. A new state
// fades in over `crossFade` seconds while the one before fades out; a Play of a lower
// priority than the running state's is ignored until that one ends. Disabled, it writes
// nothing and its time stands still.
class Animator : public Component {
  public:
    std::string controller;   // layout: resource path of the motion file
    float crossFade = 0.25f;  // layout: seconds a new state takes to take over

    void Awake() override;
    void Update() override;

    // Restarts the named state; an unknown name is logged and changes nothing, and so does
    // a state of a lower priority than the one running.
    void Play(const std::string& state);
    // How much the current state shows, 0 to 1: it rises over the cross-fade.
    float Weight() const;
    const std::string& CurrentState() const { return state_->name; }
    float StateTime() const { return time_; }

    static void Fields(FieldList<Animator>& fields);

  private:
    void Apply();

    std::unique_ptr<MotionSet> motions_;
    void Enter(const MotionState* state);
    static bool Moves(const MotionState& state, const std::string& name);

    const MotionState* state_ = nullptr;
    float time_ = 0;
    // The state fading out and its time, while a cross-fade runs.
    const MotionState* previous_ = nullptr;
    float previousTime_ = 0;
    const MotionState* faded_ = nullptr;  // the state whose fade ended this frame
};

}  // namespace engine
