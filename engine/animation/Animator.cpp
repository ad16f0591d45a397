#include "engine/animation/Animator.h"

#include <cmath>
#include <stdexcept>

#include "engine/animation/AnimatedProperties.h"
#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/core/Log.h"

namespace engine {

void Animator::Awake() {
    if (controller.empty())
        throw std::runtime_error("Animator on '" + gameObject().Path() + "': no motion file");
    motions_ = std::make_unique<MotionSet>(MotionSet::Load(controller));
    state_ = motions_->Find(motions_->defaultState);
    if (!state_)
        throw std::runtime_error("Animator '" + controller + "': no default state '" +
                                 motions_->defaultState + "'");
}

void Animator::Play(const std::string& state) {
    const MotionState* found = motions_->Find(state);
    if (!found) {
        Log::Error("Animator '" + controller + "': no state '" + state + "'");
        return;
    }
    state_ = found;
    time_ = 0;
}

void Animator::Update() {
    time_ += Engine::Current().GetTime().deltaTime;
    const float duration = state_->Duration();
    if (time_ > duration) {
        if (state_->loop) {
            time_ = duration > 0 ? std::fmod(time_, duration) : 0;
        } else {
            state_ = motions_->Find(state_->next);
            time_ = 0;
        }
    }
    Apply();
}

void Animator::Apply() {
    for (const auto& component : gameObject().Components()) {
        auto* target = dynamic_cast<AnimatedProperties*>(component.get());
        if (!target)
            continue;
        for (const MotionCurve& curve : state_->curves)
            target->SetAnimatedValue(curve.name, curve.Evaluate(time_));
    }
}

void Animator::Fields(FieldList<Animator>& fields) {
    fields.Add("controller", &Animator::controller);
}

}  // namespace engine
