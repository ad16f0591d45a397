/*
 * Turns a throttled tap into two calls, first to the DialogManager for the panel, then to the
 * RankingManager for fresh data. Either is skipped when its instance is absent.
 */
#include "ranking/RankingButton.h"

#include "engine/core/LayoutFields.h"
#include "ranking/RankingManager.h"
#include "shell/DialogManager.h"

namespace Lib {

void RankingButton::Start() {
    Button->ThrottledClicks(1.0f)
        .Subscribe([] {
            if (auto* dialogs = Manager::DialogManager::Instance())
                dialogs->OpenRankingPanel();
            if (auto* ranking = Script::Manager::RankingManager::Instance())
                ranking->ApiExecute();
        })
        .AddTo(*this);
}

void RankingButton::Fields(engine::FieldList<RankingButton>& fields) {
    fields.Add("Button", &RankingButton::Button);
}

}  // namespace Lib
