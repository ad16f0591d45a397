/*
 * Writes both point totals into the text beside it, reading them afresh on every refresh.
 */
#include "prizes/LotteryChusenPointText.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "fortune/OmikujiData.h"
#include "fortune/UserData.h"

namespace Other {

void LotteryChusenPointText::RefreshShown() {
    // Callers need not check for a running engine or a visible text: either one missing makes this
    // a no-op.
    if (!engine::Engine::HasCurrent())
        return;
    if (auto* shown = engine::Engine::Current().FindObjectOfType<LotteryChusenPointText>())
        shown->Refresh();
}

void LotteryChusenPointText::Refresh() {
    auto* text = GetComponent<engine::Text>();
    if (!text)
        return;
    text->text = "所持ポイント\n抽選ポイント:" + std::to_string(Base::UserData::GetLotteryPoint()) +
                 "\nおみくじポイント" + std::to_string(Base::OmikujiData::GetOmikujiPoint());
}

}  // namespace Other
