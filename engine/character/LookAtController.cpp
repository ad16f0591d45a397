/*
 * Drive moves each lookAt parameter part of the way from its current pose value to the target's
 * scaled coordinate. The pose itself holds the progress, so the controller keeps no state of its
 * own between frames, and OnDisable writes the defaults back.
 */
#include "engine/character/LookAtController.h"

#include <cmath>

#include "engine/character/CharacterModel.h"
#include "engine/character/LookTarget.h"
#include "engine/character/ModelPose.h"
#include "engine/core/LayoutFields.h"

namespace engine {

void LookAtController::Drive(ModelPose& pose, float deltaTime) {
    const LookTarget* target = FindLookTarget(Target.Get());
    const Vector3 goal = target && target->IsActive() ? target->GetPosition() : Vector3{};
    const ModelData& data = pose.Data();
    // Frame-rate independent easing: the same share of the way per second at any rate.
    const float step = 1 - std::exp(-data.lookAtSpeed * deltaTime);
    for (const LookAtBinding& binding : data.lookAt) {
        const float wanted = (binding.vertical ? goal.y : goal.x) * binding.scale;
        const float now = pose.Get(binding.parameter);
        pose.Set(binding.parameter, now + (wanted - now) * step);
    }
}

void LookAtController::OnDisable() {
    auto* model = GetComponent<CharacterModel>();
    if (!model || model->IsDestroyed())
        return;
    const ModelData& data = model->Data();
    // Bindings carry only the parameter's id, so the default has to be looked up in the parameter
    // list.
    for (const LookAtBinding& binding : data.lookAt) {
        for (const ModelParameter& parameter : data.parameters) {
            if (parameter.id == binding.parameter)
                model->Pose().Set(parameter.id, parameter.defaultValue);
        }
    }
}

void LookAtController::Fields(FieldList<LookAtController>& fields) {
    fields.Add("Target", &LookAtController::Target);
}

}  // namespace engine
