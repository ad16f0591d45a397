#pragma once
// The prizes on offer and the server's omikuji point total ("prize/list").

#include "api/Commons/BaseApi.h"

namespace Commons::Api {

class PrizeListApi : public BaseApi {
  public:
    Contract::PrizeListData Data;

    // A failed load leaves an empty list, never the one from before.
    engine::Task<Contract::PrizeListData> Execute() {
        Data = {};
        return CallWithPolicy<Contract::PrizeListData>(
            &Data, [this] { return ExecutePrizeListDataAsync(); }, Redirect::Never);
    }
};

}  // namespace Commons::Api
