#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The retry panel's two buttons, after a coin-game play below ten points: play again, or
// go home. Either closes the panel before the move. Above them, the play's result.
class RetryButton : public engine::Component {
  public:
    engine::Ref<engine::Button> retry_button;   // layout
    engine::Ref<engine::Button> return_button;  // layout
    engine::Ref<engine::Text> RetryText;        // layout: the panel's question

    void Start() override;
    // The play's result over the panel's question, for the next time it opens.
    void ShowResult(const std::string& summary);

    static void Fields(engine::FieldList<RetryButton>& fields);

  private:
    std::string question_;  // the layout's text of RetryText
};
