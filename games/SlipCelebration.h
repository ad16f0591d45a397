#pragma once
// The top grade's slip is celebrated: gold sparkles burst from its seal and keep drifting
// down, the grade word swells once, and a run of bells rings after the fortune's voice has
// begun. Active only on a 大吉 slip.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Result {

class SlipCelebration : public engine::Component {
  public:
    // When the flourish comes: after the voice has started, which the bells must not cut.
    static constexpr float kFlourishAt = 0.5f;
    static constexpr int kBurst = 28;
    static constexpr int kDrift = 14;

    // layout: the grade word that swells.
    engine::Ref<engine::GameObject> grade;
    // layout: where the burst starts, from the centre of this object's rectangle.
    engine::Vector2 burstFrom{};

    void Start() override;
    void Update() override;
    static void Fields(engine::FieldList<SlipCelebration>& fields);

  private:
    struct Spark {
        engine::Ref<engine::GameObject> object;
        engine::Vector2 velocity;
        float age = 0;
        float life = 0;
        bool drifting = false;
    };
    void Launch(Spark& spark, bool burst);
    float elapsed_ = 0;
    bool flourished_ = false;
    std::vector<Spark> sparks_;
};

}  // namespace Result
