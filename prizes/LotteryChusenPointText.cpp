#include "prizes/LotteryChusenPointText.h"

#include <string>

#include "engine/ui/Text.h"
#include "fortune/OmikujiData.h"
#include "fortune/UserData.h"

namespace Other {

void LotteryChusenPointText::OnEnable() {
    auto* text = GetComponent<engine::Text>();
    if (!text)
        return;
    text->text = "所持ポイント\n抽選ポイント:" + std::to_string(Base::UserData::GetLotteryPoint()) +
                 "\nおみくじポイント" + std::to_string(Base::OmikujiData::GetOmikujiPoint());
}

}  // namespace Other
