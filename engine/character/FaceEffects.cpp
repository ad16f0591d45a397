/*
 * Three independent drivers write into the same ModelPose each frame, each combining with the
 * motion differently. Expressions overwrites its parameters with fading weights, Blink takes the
 * lower of the motion's value and its own, and Breath the higher. Blink expects Awake to seed it
 * before its first Drive.
 */
#include "engine/character/FaceEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/character/ModelPose.h"
#include "engine/core/LayoutFields.h"

namespace engine {

void Expressions::Fields(FieldList<Expressions>& fields) {
    fields.Add("fadeSeconds", &Expressions::fadeSeconds);
}

// An expression shown again while fading keeps its current weight, because try_emplace leaves an
// existing entry alone.
void Expressions::Show(const std::string& parameter) {
    target_ = parameter;
    if (!parameter.empty())
        weights_.try_emplace(parameter, 0.0f);
}

float Expressions::Weight(const std::string& parameter) const {
    auto found = weights_.find(parameter);
    return found == weights_.end() ? 0 : found->second;
}

void Expressions::Drive(ModelPose& pose, float deltaTime) {
    // With fadeSeconds 0.2 and a frame of 0.05 s the step is 0.25, so a full fade takes four
    // frames.
    const float step = fadeSeconds > 0 ? deltaTime / fadeSeconds : 1;
    for (auto& [parameter, weight] : weights_) {
        const float goal = parameter == target_ ? 1.0f : 0.0f;
        weight = goal > weight ? std::min(goal, weight + step) : std::max(goal, weight - step);
        pose.Set(parameter, weight);
    }
}

void Blink::Fields(FieldList<Blink>& fields) {
    fields.Add("parameter", &Blink::parameter).Add("seed", &Blink::seed);
}

void Blink::Awake() {
    random_.seed(static_cast<std::mt19937::result_type>(seed));
    untilNext_ = NextInterval();
}

float Blink::NextInterval() {
    return std::uniform_real_distribution<float>(kMinInterval, kMaxInterval)(random_);
}

// At 0.03 s the eyes are half open, from 0.06 to 0.11 s shut, and at 0.155 s half open again.
float Blink::Openness(float t) {
    if (t < 0)
        return 1;
    if (t < kCloseSeconds)
        return 1 - t / kCloseSeconds;
    t -= kCloseSeconds;
    if (t < kShutSeconds)
        return 0;
    t -= kShutSeconds;
    return t < kOpenSeconds ? t / kOpenSeconds : 1;
}

void Blink::Drive(ModelPose& pose, float deltaTime) {
    untilNext_ -= deltaTime;
    sinceStart_ += deltaTime;
    if (untilNext_ <= 0) {
        // Adding to the remainder, not overwriting it, keeps frame overshoot from stretching the
        // intervals.
        untilNext_ += NextInterval();
        sinceStart_ = 0;
    }
    pose.Set(parameter, std::min(pose.Get(parameter), Openness(sinceStart_)));
}

void Breath::Fields(FieldList<Breath>& fields) {
    fields.Add("parameter", &Breath::parameter)
        .Add("period", &Breath::period)
        .Add("depth", &Breath::depth);
}

void Breath::Drive(ModelPose& pose, float deltaTime) {
    if (period <= 0)
        return;
    time_ = std::fmod(time_ + deltaTime, period);
    // Starts at 0 and peaks at half the period: with period 4, 0.5 after 1 s and 1 after 2 s.
    const float breath = 0.5f - 0.5f * std::cos(time_ / period * 2 * std::numbers::pi_v<float>);
    pose.Set(parameter, std::max(pose.Get(parameter), depth * breath));
}

}  // namespace engine
