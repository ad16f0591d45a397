#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace LotteryResult {

// One lottery result; a tap opens its receipt dialog, won or not: the server decides.
class PrizeView : public engine::Component {
  public:
    int32_t PrizeId = 0;
    std::string PrizeName;
    bool WinnerFlg = false;
    bool EntryFlg = false;
    bool PreferFlg = false;
    engine::Ref<engine::GameObject> BackGroungPanel;
    engine::Ref<engine::Button> PrizeItemButton;

    void Start() override;
    void CreateApplyDialog();
};

}  // namespace LotteryResult
