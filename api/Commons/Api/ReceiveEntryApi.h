/*
 * Posts a prize id and mail address under one idempotency key and leaves reply and failure
 * handling to CallWithPolicy.
 */
#pragma once
// Claims a won prize with a mail address ("receive/entry").

#include <cstdint>
#include <string>

#include "api/Commons/BaseApi.h"
#include "api/IdempotencyKey.h"

namespace Commons::Api {

class ReceiveEntryApi : public BaseApi {
  public:
    Contract::ReceiveEntryData Data;

    engine::Task<Contract::ReceiveEntryData> Execute(int32_t PrizeId, std::string Mail) {
        return CallWithPolicy<Contract::ReceiveEntryData>(
            &Data,
            [this, PrizeId, Mail, key = IdempotencyKey::New()] {
                // Mail and key are copied, not moved, so the lambda stays callable more than once.
                return ExecuteReceiveEntryDataAsync(PrizeId, Mail, key);
            },
            Redirect::Never);
    }
};

}  // namespace Commons::Api
