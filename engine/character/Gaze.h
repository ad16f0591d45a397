#pragma once

#include <map>
#include <string>

#include "engine/character/ParameterDriver.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"

namespace engine {

// The eyes (and a little the head) follow a target over whatever the motion does, a moment
// behind it: the look eases towards the target's position with a time constant, and an
// inactive or missing target is the rest, straight ahead. What follows, and how far, is the
// model file's `gaze` bindings; each adds its share of the look to the motion's value.
class Gaze : public Component, public ParameterDriver {
  public:
    Ref<GameObject> Target;      // layout: an object with a LookTarget component
    float timeConstant = 0.15f;  // layout: seconds to close two thirds of the way

    // Where the eyes look now, -1..1 on each axis.
    Vector2 Look() const { return look_; }

    void Drive(ModelPose& pose, float deltaTime) override;
    // Hands the parameters back at the motion's values, and starts from rest next time.
    void OnDisable() override;

    static void Fields(FieldList<Gaze>& fields);

  private:
    struct Applied {
        float offset = 0;   // what the look added
        float written = 0;  // the value it left
    };
    // The motion's value: what the animator set this frame, or else what was there before
    // the look's share was added (a parameter no motion moves keeps the look's last value).
    float MotionValue(const ModelPose& pose, const std::string& parameter) const;

    Vector2 look_;
    std::map<std::string, Applied> applied_;
};

}  // namespace engine
