#pragma once
// What a face does on its own, over any motion, as drivers that run after the animator:
// expressions laid over the motion and faded in and out, blinks at random intervals and
// breathing.

#include <map>
#include <random>
#include <string>

#include "engine/character/ParameterDriver.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

// One expression at a time, each a parameter from 0 (not shown) to 1: a change fades the
// old one out while the new one fades in, so two may be part-shown together. What each
// looks like is the model's business (its eyes swap in one step).
class Expressions : public Component, public ParameterDriver {
  public:
    float fadeSeconds = 0.2f;  // layout

    // The expression's parameter to show; empty for the plain face.
    void Show(const std::string& parameter);
    const std::string& Shown() const { return target_; }
    float Weight(const std::string& parameter) const;

    void Drive(ModelPose& pose, float deltaTime) override;
    static void Fields(FieldList<Expressions>& fields);

  private:
    std::string target_;
    std::map<std::string, float> weights_;
};

// The eyes shut for a moment every 2 to 6 s, at random from a seed, whatever the motion.
class Blink : public Component, public ParameterDriver {
  public:
    static constexpr float kMinInterval = 2, kMaxInterval = 6;
    static constexpr float kCloseSeconds = 0.06f, kShutSeconds = 0.05f, kOpenSeconds = 0.09f;
    std::string parameter = "ParamEyeOpen";  // layout
    int seed = 1;                            // layout

    void Awake() override;
    // Seconds from one blink's start to the next one's, drawn from the seed.
    float NextInterval();
    // How open the eyes are `t` seconds into a blink, 1 after it.
    static float Openness(float t);

    void Drive(ModelPose& pose, float deltaTime) override;
    static void Fields(FieldList<Blink>& fields);

  private:
    std::mt19937 random_;
    float untilNext_ = 0;
    float sinceStart_ = 1e9f;
};

// A slow breath that lifts the chest, added to what the motion does with it.
class Breath : public Component, public ParameterDriver {
  public:
    std::string parameter = "ParamBreath";  // layout
    float period = 4;                       // layout: seconds a breath
    float depth = 1;                        // layout

    void Drive(ModelPose& pose, float deltaTime) override;
    static void Fields(FieldList<Breath>& fields);

  private:
    float time_ = 0;
};

}  // namespace engine
