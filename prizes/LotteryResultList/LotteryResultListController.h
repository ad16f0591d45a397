#pragma once

#include "api/Commons/Api/LotteryResultListApi.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace LotteryResultList {

class LotteryResultListView;

// Loads this player's lottery results and shows them when one of them is a win.
class LotteryResultListController {
  public:
    // Touches no member after it suspends, so the view that owns it may go meanwhile.
    // Fails with a plain error (the call has told the player), showing nothing.
    engine::Task<void> Execute(engine::Ref<Commons::Api::LotteryResultListApi> api,
                               engine::Ref<LotteryResultListView> View);
};

}  // namespace LotteryResultList
