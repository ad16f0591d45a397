/*
 * Sets the text before toggling the dialog; without a DialogManager instance nothing happens.
 */
#include "prizes/InfoDialog.h"

#include "shell/DialogManager.h"

namespace Prizes {

void ShowInfo(const std::string& text) {
    if (auto* dialogs = Manager::DialogManager::Instance()) {
        dialogs->SetInfoDialogText(text);
        dialogs->SwitchInfoDialog();
    }
}

}  // namespace Prizes
