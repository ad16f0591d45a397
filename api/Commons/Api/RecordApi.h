/*
 * Posts a distance through CallWithPolicy and keeps the reply in Data; it does not compare
 * distances itself.
 */
#pragma once
// Reports a new best jump-game distance ("game/record").

#include <cstdint>
#include <string>

#include "api/Commons/BaseApi.h"
#include "api/IdempotencyKey.h"

namespace Commons::Api {

class RecordApi : public BaseApi {
  public:
    Contract::RecordData Data;

    engine::Task<Contract::RecordData> Execute(int32_t MaxRunPoint) {
        // With Redirect::Never the reply's version is not looked at and the lambda runs once.
        return CallWithPolicy<Contract::RecordData>(
            &Data,
            [this, MaxRunPoint, key = IdempotencyKey::New()] {
                return ExecuteRecordDataAsync(MaxRunPoint, key);
            },
            Redirect::Never);
    }
};

}  // namespace Commons::Api
