/*
 * Labels panel buttons and wires a forward and back pair to one step callback.
 */
#include "login/PanelLabels.h"

#include "engine/ui/Text.h"

namespace Manager {

void PanelLabels::SetLabel(engine::Button& button, const std::string& label) {
    if (auto* text = button.gameObject().GetComponentInChildren<engine::Text>(true))
        text->text = label;
}

void PanelLabels::BindPageButtons(engine::Component& owner, engine::Button& forward,
                                  engine::Button& back, std::function<void(bool)> step) {
    // Each handler holds its own copy of `step`; anything `step` points to must live as long as
    // `owner`.
    forward.ThrottledClicks(1.0f).Subscribe([step] { step(true); }).AddTo(owner);
    back.ThrottledClicks(1.0f).Subscribe([step] { step(false); }).AddTo(owner);
}

}  // namespace Manager
