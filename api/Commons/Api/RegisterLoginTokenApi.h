/*
 * Asks for a token and may ask again on the review server when the first reply names a version.
 * The token ends up in Data; storing it is left to the caller.
 */
#pragma once
// A new device's login token ("login/registerLoginToken").

#include "api/Commons/BaseApi.h"

namespace Commons::Api {

class RegisterLoginTokenApi : public BaseApi {
  public:
    Contract::RegisterLoginToken Data;

    engine::Task<Contract::RegisterLoginToken> Execute() {
        return CallWithPolicy<Contract::RegisterLoginToken>(
            &Data, [this] { return ExecuteRegisterLoginToken(); }, Redirect::ReviewServerOnce);
    }
};

}  // namespace Commons::Api
