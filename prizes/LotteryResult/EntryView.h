#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "api/Commons/Api/ReceiveEntryApi.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace LotteryResult {

// The receipt dialog of a won prize: the player's mail address, sent with the prize.
class EntryView : public engine::Component {
  public:
    int32_t PrizeId = 0;
    std::string PrizeName;
    bool WinnerFlg = false;
    bool EntryFlg = false;
    bool PreferFlg = false;
    engine::Ref<engine::InputField> MailInputField;
    engine::Ref<engine::Button> EntryButton;
    engine::Ref<engine::Button> ReturnButton;
    std::optional<std::string> MailAddress;  // the field's text at the end of the last edit
    engine::Ref<Commons::Api::ReceiveEntryApi> ReceiveEntryApi;

    void Awake() override;
    static bool IsMailAddress(const std::optional<std::string>& input);

  private:
    engine::Task<void> Entry();
};

}  // namespace LotteryResult
