/*
 * Fetches the results through the shared policy. Data is not cleared first, so a call that fails
 * before a reply arrives leaves the earlier list in place.
 */
#pragma once
// This player's lottery results ("lottery/check").

#include "api/Commons/BaseApi.h"

namespace Commons::Api {

class LotteryResultListApi : public BaseApi {
  public:
    Contract::LotteryResultListData Data;

    engine::Task<Contract::LotteryResultListData> Execute() {
        return CallWithPolicy<Contract::LotteryResultListData>(
            &Data, [this] { return ExecuteLotteryResultListDataAsync(); }, Redirect::Never);
    }
};

}  // namespace Commons::Api
