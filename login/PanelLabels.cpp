#include "login/PanelLabels.h"

#include "engine/ui/Text.h"

namespace Manager {

void PanelLabels::SetForwardLabel(engine::Button& button, const std::string& label) {
    if (auto* text = button.gameObject().GetComponentInChildren<engine::Text>(true))
        text->text = label;
}

}  // namespace Manager
