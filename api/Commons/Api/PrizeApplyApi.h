/*
 * Runs a prize application through CallWithPolicy, which keeps the reply in Data and turns a
 * refusal into a plain error.
 */
#pragma once
// Spends omikuji points on entries for a prize ("prize/apply").

#include <cstdint>
#include <string>

#include "api/Commons/BaseApi.h"
#include "api/IdempotencyKey.h"

namespace Commons::Api {

class PrizeApplyApi : public BaseApi {
  public:
    Contract::PrizeApplyData Data;

    // The key is made once per Execute, so applying again counts as a new application.
    engine::Task<Contract::PrizeApplyData> Execute(int32_t PrizeId, int32_t Unit) {
        return CallWithPolicy<Contract::PrizeApplyData>(
            &Data,
            [this, PrizeId, Unit, key = IdempotencyKey::New()] {
                return ExecutePrizeApplyDataAsync(PrizeId, Unit, key);
            },
            Redirect::Never);
    }
};

}  // namespace Commons::Api
