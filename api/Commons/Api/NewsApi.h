/*
 * Loads both news lists in one call under the shared policy; Data keeps the last reply that
 * arrived, even a refused one.
 */
#pragma once
// The news lists ("news/list").

#include "api/Commons/BaseApi.h"

namespace Commons::Api {

class NewsApi : public BaseApi {
  public:
    Contract::NewsData Data;

    engine::Task<Contract::NewsData> Execute() {
        return CallWithPolicy<Contract::NewsData>(
            &Data, [this] { return ExecuteNewsDataAsync(); }, Redirect::Never);
    }
};

}  // namespace Commons::Api
