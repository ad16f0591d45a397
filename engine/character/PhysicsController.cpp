/*
 * Runs one simulated pendulum per rig, matched by index, and writes the angles to the pose. All
 * steps of a call read the inputs before any output is written, so a rig fed by another's output
 * sees it one call late.
 */
#include "engine/character/PhysicsController.h"

#include <cmath>

#include "engine/character/CharacterModel.h"
#include "engine/character/ModelPose.h"

namespace engine {

void PhysicsController::Drive(ModelPose& pose, float deltaTime) {
    const std::vector<PendulumRig>& rigs = pose.Data().pendulums;
    swings_.resize(rigs.size());
    // The remainder carries over: 0.02 s runs two steps and leaves about 0.0033 s.
    pending_ += deltaTime;
    // Fixed steps keep the swing the same at any frame rate.
    while (pending_ >= kStep) {
        pending_ -= kStep;
        for (size_t i = 0; i < rigs.size(); ++i) {
            const PendulumRig& rig = rigs[i];
            Swing& s = swings_[i];
            float pivot = 0;
            for (const auto& [id, weight] : rig.inputs)
                pivot += pose.Get(id) * weight;
            // Starting at the pivot's present place avoids a false jump from 0, which would kick
            // the bob.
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
            const float acceleration = -kGravity / rig.length * std::sin(s.angle) -
                                       pivotAcceleration / rig.length * std::cos(s.angle) -
                                       rig.damping * s.velocity;
            // The angle uses the velocity just updated; using the old one would feed energy into
            // the swing.
            s.velocity += acceleration * kStep;
            s.angle += s.velocity * kStep;
        }
    }
    // Written even when no step ran, so the output holds the last angle.
    for (size_t i = 0; i < rigs.size(); ++i)
        pose.Set(rigs[i].output, swings_[i].angle * rigs[i].scale);
}

void PhysicsController::OnDisable() {
    if (auto* model = GetComponent<CharacterModel>(); model && !model->IsDestroyed()) {
        for (const PendulumRig& rig : model->Data().pendulums)
            model->Pose().Set(rig.output, 0);
    }
    // Forgetting the swings makes the next start begin at rest.
    swings_.clear();
    pending_ = 0;
}

}  // namespace engine
