#pragma once
// A mouth that follows the voice being spoken: while a clip's loudness envelope runs, it
// sets the mouth parameter from it, over whatever the motion put there, and lets go when
// the clip ends or is silenced. It runs with the model's drivers, after the animator.

#include <memory>
#include <string>

#include "engine/audio/LoudnessEnvelope.h"
#include "engine/character/ParameterDriver.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class LipSync : public Component, public ParameterDriver {
  public:
    std::string parameter = "ParamMouthOpen";  // layout
    // layout: loudness that opens the mouth wide; louder stays wide open.
    float fullOpenAt = 0.6f;

    void Speak(std::shared_ptr<const LoudnessEnvelope> envelope);
    // The voice was stopped: the mouth closes at once.
    void Silence();
    bool Speaking() const { return envelope_ != nullptr; }
    // The mouth opening this frame, 0 to 1.
    float Opening() const { return opening_; }

    void Drive(ModelPose& pose, float deltaTime) override;
    static void Fields(FieldList<LipSync>& fields);

  private:
    std::shared_ptr<const LoudnessEnvelope> envelope_;
    double time_ = 0;
    float opening_ = 0;
};

}  // namespace engine
