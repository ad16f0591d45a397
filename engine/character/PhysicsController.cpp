#include "engine/character/PhysicsController.h"

#include <cmath>

#include "engine/character/CharacterModel.h"
#include "engine/character/ModelPose.h"

namespace engine {

void PhysicsController::Drive(ModelPose& pose, float deltaTime) {
    const std::vector<PendulumSpec>& specs = pose.Data().pendulums;
    swings_.resize(specs.size());
    pending_ += deltaTime;
    // Fixed steps keep the swing the same at any frame rate.
    while (pending_ >= kStep) {
        pending_ -= kStep;
        for (size_t i = 0; i < specs.size(); ++i) {
            const PendulumSpec& spec = specs[i];
            Swing& s = swings_[i];
            float pivot = 0;
            for (const auto& [id, weight] : spec.inputs)
                pivot += pose.Get(id) * weight;
            if (!s.started) {
                s.pivot = pivot;
                s.started = true;
            }
            const float pivotVelocity = (pivot - s.pivot) / kStep;
            const float pivotAcceleration = (pivotVelocity - s.pivotVelocity) / kStep;
            s.pivot = pivot;
            s.pivotVelocity = pivotVelocity;
            // A pendulum on a pivot that moves sideways: the pivot's acceleration pushes
            // the bob the other way.
            const float acceleration = -kGravity / spec.length * std::sin(s.angle) -
                                       pivotAcceleration / spec.length * std::cos(s.angle) -
                                       spec.damping * s.velocity;
            s.velocity += acceleration * kStep;
            s.angle += s.velocity * kStep;
        }
    }
    for (size_t i = 0; i < specs.size(); ++i)
        pose.Set(specs[i].output, swings_[i].angle * specs[i].scale);
}

void PhysicsController::OnDisable() {
    if (auto* model = GetComponent<CharacterModel>(); model && !model->IsDestroyed()) {
        for (const PendulumSpec& spec : model->Data().pendulums)
            model->Pose().Set(spec.output, 0);
    }
    swings_.clear();
    pending_ = 0;
}

}  // namespace engine
