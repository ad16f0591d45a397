#pragma once
// "login/home", which no screen calls. Quieter than the other calls: no busy indicator,
// no maintenance check and no dialog; every failure is logged and replaced by one
// plain error.

#include "api/Commons/BaseApi.h"

namespace Commons::Api {

class HomeApi : public BaseApi {
  public:
    Contract::Home Data;

    engine::Task<Contract::Home> Execute();
};

}  // namespace Commons::Api
