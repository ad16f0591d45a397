#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

// The retry panel's two buttons, after a coin-game play below ten points: play again, or
// go home. Either closes the panel before the move.
class RetryButton : public engine::Component {
  public:
    engine::Ref<engine::Button> retry_button;   // layout
    engine::Ref<engine::Button> return_button;  // layout

    void Start() override;

    static void Fields(engine::FieldList<RetryButton>& fields);
};
