/*
 * Plays one motion state at a time and blends it with the one before. Awake loads the states and
 * must come before Play or Update, which use the current state unchecked. Play, or the end of a
 * state that doesn't loop, goes through Enter; Update moves the clocks on, and Apply writes the
 * resulting values to each component of the object that takes animated values.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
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
    // A state of equal priority gets in, and playing the current one again starts it from zero.
    if (found->priority < state_->priority)
        return;
    Enter(found);
}

void Animator::Enter(const MotionState* state) {
    // The state being left keeps its own clock, so it goes on moving during the fade. A change in
    // mid-fade drops the older state and fades from the latest one.
    previous_ = crossFade > 0 ? state_ : nullptr;
    previousTime_ = time_;
    state_ = state;
    time_ = 0;
}

float Animator::Weight() const {
    // With a crossFade of 0.2, 0.05 s into the state gives 0.25.
    return previous_ && crossFade > 0 ? std::min(time_ / crossFade, 1.0f) : 1.0f;
}

void Animator::Update() {
    const float deltaTime = Engine::Current().GetTime().deltaTime;
    time_ += deltaTime;
    if (previous_) {
        previousTime_ += deltaTime;
        // A state that doesn't loop holds its last pose; a 2 s loop at 2.3 s goes back to 0.3. The
        // length is tested because fmod by zero gives NaN.
        if (!previous_->loop)
            previousTime_ = std::min(previousTime_, previous_->Duration());
        else if (previous_->Duration() > 0)
            previousTime_ = std::fmod(previousTime_, previous_->Duration());
        if (time_ >= crossFade) {
            // Kept for Apply, which puts back what only this state moved.
            faded_ = previous_;
            previous_ = nullptr;
        }
    }
    const float duration = state_->Duration();
    if (time_ > duration) {
        if (state_->loop) {
            time_ = duration > 0 ? std::fmod(time_, duration) : 0;
        } else {
            // No priority check here, so a high-priority state can hand over to a lower one. The
            // time past the end is dropped.
            Enter(motions_->Find(state_->next));
        }
    }
    Apply();
}

void Animator::Apply() {
    for (const auto& component : gameObject().Components()) {
        auto* target = dynamic_cast<AnimatedProperties*>(component.get());
        if (!target)
            continue;
        const float weight = Weight();
        if (weight >= 1) {
            // What only the faded state moved comes to rest, where the fade was taking it.
            if (faded_) {
                for (const MotionCurve& curve : faded_->curves) {
                    if (!Moves(*state_, curve.name))
                        target->SetAnimatedValue(curve.name, target->RestValue(curve.name));
                }
            }
            for (const MotionCurve& curve : state_->curves)
                target->SetAnimatedValue(curve.name, curve.Evaluate(time_));
            continue;
        }
        // A value one state does not move stays at its rest there.
        const auto valueIn = [&](const MotionState& state, float time, const std::string& name) {
            for (const MotionCurve& curve : state.curves) {
                if (curve.name == name)
                    return curve.Evaluate(time);
            }
            return target->RestValue(name);
        };
        // Each name that either state moves, once.
        std::vector<std::string> names;
        for (const MotionState* state : {previous_, state_}) {
            for (const MotionCurve& curve : state->curves) {
                if (std::find(names.begin(), names.end(), curve.name) == names.end())
                    names.push_back(curve.name);
            }
        }
        for (const std::string& name : names) {
            const float from = valueIn(*previous_, previousTime_, name);
            // From 10 towards 20 at weight 0.25 gives 12.5.
            target->SetAnimatedValue(name, from + (valueIn(*state_, time_, name) - from) * weight);
        }
    }
    // Cleared only after the loop, so that each component gets its values put to rest.
    faded_ = nullptr;
}

bool Animator::Moves(const MotionState& state, const std::string& name) {
    return std::any_of(state.curves.begin(), state.curves.end(),
                       [&](const MotionCurve& curve) { return curve.name == name; });
}

void Animator::Fields(FieldList<Animator>& fields) {
    fields.Add("controller", &Animator::controller).Add("crossFade", &Animator::crossFade);
}

}  // namespace engine
