#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace Prize {

// One prize of the list; a tap opens its application dialog.
class PrizeView : public engine::Component {
  public:
    int32_t PrizeId = 0;
    std::string PrizeName;
    int32_t Unit = 0;
    int32_t PrizePrice = 0;
    int32_t Deadline = 0;
    engine::Ref<engine::GameObject> BackGroungPanel;
    engine::Ref<engine::Button> PrizeItemButton;

    void Start() override;
    void CreateApplyDialog();
};

}  // namespace Prize
