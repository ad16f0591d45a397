#pragma once

#include "engine/character/ParameterDriver.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

// Eases the model's head, eye and body parameters (the model file's lookAt bindings)
// towards its target's position; an inactive or missing target counts as the centre.
// Disabled, it hands them back at their rest values, for the motions to move again.
class LookAtController : public Component, public ParameterDriver {
  public:
    Ref<GameObject> Target;  // layout: an object with a LookTarget component

    void Drive(ModelPose& pose, float deltaTime) override;
    void OnDisable() override;

    static void Fields(FieldList<LookAtController>& fields);
};

}  // namespace engine
