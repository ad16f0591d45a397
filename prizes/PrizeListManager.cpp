/*
 * Calls TermsPanelSwitch if the stored flag reads "true", then stores "false", so the next start
 * does not switch the panel again.
 */
#include "prizes/PrizeListManager.h"

#include "engine/store/SecurePrefs.h"
#include "shell/DialogManager.h"
#include "shell/store/PrefKeys.h"

namespace Script::Manager {

void PrizeListManager::Start() {
    if (PrefKeys::Read(PrefKeys::TermsFirstFlg) == "true") {
        if (auto* dialogs = ::Manager::DialogManager::Instance())
            dialogs->TermsPanelSwitch();
    }
    PrefKeys::Write(PrefKeys::TermsFirstFlg, "false");
    engine::SecurePrefs::Save();
}

}  // namespace Script::Manager
