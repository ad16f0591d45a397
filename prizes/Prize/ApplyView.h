#pragma once

#include <cstdint>
#include <string>

#include "api/Commons/Api/PrizeApplyApi.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace Prize {

// The application dialog of one prize: choose a number of units and apply, paying the
// prize's price in omikuji points for each.
class ApplyView : public engine::Component {
  public:
    // The most units the server takes in one application.
    static constexpr int32_t kMaxUnits = 100;

    int32_t PrizeId = 0;
    std::string PrizeName;
    int32_t Unit = 0;
    int32_t PrizePrice = 0;
    int32_t Deadline = 0;
    engine::Ref<engine::GameObject> CloseApplyViewButton;
    engine::Ref<engine::GameObject> ApplyButton;
    engine::Ref<engine::Button> plusButton;
    engine::Ref<engine::Button> minusButton;
    int32_t applynum = 1;
    engine::Ref<engine::InputField> InputField;
    engine::Ref<Commons::Api::PrizeApplyApi> PrizeApplyApi;

    void Awake() override;
    // The stored total covers the price of the chosen units.
    bool IsApply() const;
    // Stores the total less the price of the chosen units.
    void CompleteApply();

  private:
    // The cost of the chosen units, wide enough that no count overflows it.
    int64_t Cost() const { return int64_t{PrizePrice} * applynum; }
    void ShowCount();
    void Close();
    engine::Task<void> Apply();
};

}  // namespace Prize
