#pragma once

#include "api/Commons/Api/PrizeListApi.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace PrizeList {

class PrizeListView;

// Loads this week's prizes into the view and takes the server's point total.
class PrizeListController {
  public:
    // Touches no member after it suspends, so the view that owns it may go meanwhile.
    // Fails with a plain error (the call has told the player), changing nothing.
    engine::Task<void> Execute(engine::Ref<Commons::Api::PrizeListApi> api,
                               engine::Ref<PrizeListView> view);
};

}  // namespace PrizeList
