/*
 * Sends one exchange through the shared policy, with the key chosen by the caller. To repeat a
 * lost exchange, call Execute again with the same key.
 */
#pragma once
// Turns a jump game's coins into tickets ("fortune/exchange").

#include <cstdint>
#include <string>

#include "api/Commons/BaseApi.h"

namespace Commons::Api {

class ExchangeVoucherApi : public BaseApi {
  public:
    Contract::ExchangeVoucherData Data;

    engine::Task<Contract::ExchangeVoucherData> Execute(int32_t Coin, std::string idempotencyKey) {
        return CallWithPolicy<Contract::ExchangeVoucherData>(
            &Data,
            [this, Coin, key = std::move(idempotencyKey)] {
                // The lambda is not mutable, so the key is copied here and remains intact in the
                // closure.
                return ExchangeVoucherDataAsync(Coin, key);
            },
            Redirect::Never);
    }
};

}  // namespace Commons::Api
