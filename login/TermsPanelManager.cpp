/*
 * Turns a guide between two pages of heading and body text, driven by a forward and a return
 * button. PanelLabels::BindPageButtons hands the direction to Image, which changes page, closeFlg,
 * the texts and the button states together, so closeFlg is true exactly while page is 1. On that
 * second page the forward button carries the close label and calls on the DialogManager instead of
 * turning further.
 */
#include "login/TermsPanelManager.h"

#include <stdexcept>

#include "engine/core/LayoutFields.h"
#include "login/PanelLabels.h"
#include "shell/DialogManager.h"

namespace Manager {

void TermsPanelManager::Start() {
    // The layout names a game object, so its Text component is looked up once here, before Image
    // can write to it.
    Termtext = TermText ? TermText->GetComponent<engine::Text>() : nullptr;
    if (!Termtext) {
        throw std::runtime_error("prize terms panel '" + gameObject().Path() +
                                 "' has no body text");
    }
    PanelLabels::BindPageButtons(*this, *NextButton, *ReturnButton,
                                 [this](bool forward) { Image(forward); });
    Term->text = text_array[page];
    Termtext->text = text1;
    ReturnButton->interactable = false;
}

void TermsPanelManager::Image(bool flg) {
    if (flg) {
        // On page 1 a forward tap asks for the panel switch, then returns at the page test below,
        // so page stays 1.
        if (closeFlg) {
            if (auto* dialogs = DialogManager::Instance())
                dialogs->TermsPanelSwitch();
        }
        if (page > 0)
            return;
        page = 1;
        Term->text = text_array[1];
        PanelLabels::SetLabel(*NextButton, PanelLabels::kClose);
        Termtext->text = text2;
        closeFlg = true;
        ReturnButton->interactable = true;
    } else {
        if (page <= 0)
            return;
        page = 0;
        Term->text = text_array[0];
        Termtext->text = text1;
        PanelLabels::SetLabel(*NextButton, PanelLabels::kForward);
        closeFlg = false;
        ReturnButton->interactable = false;
    }
}

void TermsPanelManager::Switch() {
    gameObject().SetActive(!gameObject().ActiveSelf());
}

void TermsPanelManager::Fields(engine::FieldList<TermsPanelManager>& fields) {
    fields.Add("NextButton", &TermsPanelManager::NextButton)
        .Add("ReturnButton", &TermsPanelManager::ReturnButton)
        .Add("Term", &TermsPanelManager::Term)
        .Add("TermText", &TermsPanelManager::TermText)
        .Method("Switch", &TermsPanelManager::Switch);
}

}  // namespace Manager
