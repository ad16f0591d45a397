/*
 * Sends the distance it is given through the shared policy. It does not compare it with an earlier
 * best, so that decision belongs to the caller.
 */
#pragma once
// Reports a new best jump-game distance ("game/record").

#include <cstdint>
#include <string>

#include "api/Commons/BaseApi.h"

namespace Commons::Api {

class RecordApi : public BaseApi {
  public:
    Contract::RecordData Data;

    engine::Task<Contract::RecordData> Execute(int32_t MaxRunPoint) {
        return CallWithPolicy<Contract::RecordData>(
            &Data, [this, MaxRunPoint] { return ExecuteRecordDataAsync(MaxRunPoint); },
            Redirect::Never);
    }
};

}  // namespace Commons::Api
