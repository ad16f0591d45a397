#pragma once
// The custom for a bad fortune: the slip is folded and tied to the shrine's rope, leaving
// the bad luck behind, and the player goes home, where it is filed like any other. Offered
// on 凶 and 大凶 slips; the advice says why, kindly.

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace Result {

class TieSlip : public engine::Component {
  public:
    static constexpr float kFoldSeconds = 0.9f;
    // Long enough for the bell after the knot to ring out before the way home.
    static constexpr float kHomeAfter = 1.8f;

    // layout: the slip that is tied, the advice that thanks the player, where the knot
    // hangs (the slip's top, in its parent's units) and how small the folded slip is.
    engine::Ref<engine::GameObject> slip;
    engine::Ref<engine::Text> advice;
    engine::Vector2 knotAt{-215, -30};
    engine::Vector2 foldedScale{0.09f, 0.32f};

    // Bound to the tie button; a second press changes nothing.
    void Tie();
    bool Tying() const { return elapsed_ >= 0; }

    void Update() override;
    static void Fields(engine::FieldList<TieSlip>& fields);

  private:
    float elapsed_ = -1;
    engine::Vector2 from_;
    bool sentHome_ = false;
};

}  // namespace Result
