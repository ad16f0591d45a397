/*
 * Drive eases a clamped look towards the target and adds its scaled share to each bound parameter.
 * The record kept in applied_ lets the next frame, or OnDisable, take that share off again, so
 * offsets don't pile up.
 */
#include "engine/character/Gaze.h"

#include <algorithm>
#include <cmath>

#include "engine/character/CharacterModel.h"
#include "engine/character/LookTarget.h"
#include "engine/character/ModelPose.h"
#include "engine/core/LayoutFields.h"

namespace engine {

// If the look added 0.3 and left 0.5, reading 0.5 again gives 0.2; reading 0.1 means a motion
// wrote it, so 0.1 is returned whole.
float Gaze::MotionValue(const ModelPose& pose, const std::string& parameter) const {
    const float now = pose.Get(parameter);
    auto found = applied_.find(parameter);
    if (found == applied_.end() || found->second.written != now)
        return now;
    return now - found->second.offset;
}

void Gaze::Drive(ModelPose& pose, float deltaTime) {
    const LookTarget* target = FindLookTarget(Target.Get());
    Vector2 goal;
    if (target && target->IsActive()) {
        const Vector3 at = target->GetPosition();
        goal = {std::clamp(at.x, -1.0f, 1.0f), std::clamp(at.y, -1.0f, 1.0f)};
    }
    // Exponential smoothing: the same lag at any frame rate.
    const float step = timeConstant > 0 ? 1 - std::exp(-deltaTime / timeConstant) : 1;
    look_ = look_ + (goal - look_) * step;
    for (const LookAtBinding& binding : pose.Data().gaze) {
        const float offset = (binding.vertical ? look_.y : look_.x) * binding.scale;
        const float value = MotionValue(pose, binding.parameter) + offset;
        pose.Set(binding.parameter, value);
        // Read back because Set clamps: an unclamped record would not match next frame, and the
        // offset would pass for motion.
        applied_[binding.parameter] = {offset, pose.Get(binding.parameter)};
    }
}

void Gaze::OnDisable() {
    look_ = {};
    auto* model = GetComponent<CharacterModel>();
    if (model && !model->IsDestroyed()) {
        for (const auto& [parameter, applied] : applied_)
            model->Pose().Set(parameter, MotionValue(model->Pose(), parameter));
    }
    // Cleared last, since MotionValue needs the records.
    applied_.clear();
}

void Gaze::Fields(FieldList<Gaze>& fields) {
    fields.Add("Target", &Gaze::Target).Add("timeConstant", &Gaze::timeConstant);
}

}  // namespace engine
