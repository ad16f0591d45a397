/*
 * Links a layout button to the shared dialog manager. Each press reads the three balances from the
 * store afresh and passes them along, so the panel gets the latest stored values; without a dialog
 * manager nothing happens.
 */
#include "games/PointPanelManager.h"

#include "engine/core/LayoutFields.h"
#include "shell/DialogManager.h"
#include "shell/store/PrefKeys.h"

namespace Script::Manager {

void PointPanelManager::SwitchPointPanel() {
    if (auto* dialogs = ::Manager::DialogManager::Instance()) {
        dialogs->SwitchPointPanel(PrefKeys::Read(PrefKeys::Coin), PrefKeys::Read(PrefKeys::Ticket),
                                  PrefKeys::Read(PrefKeys::AllOmikujiPoint));
    }
}

void PointPanelManager::Fields(engine::FieldList<PointPanelManager>& fields) {
    fields.Method("SwitchPointPanel", &PointPanelManager::SwitchPointPanel);
}

}  // namespace Script::Manager
