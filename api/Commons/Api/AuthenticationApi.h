#pragma once
// The login of every start ("login/authentication"): the session token and tickets.

#include "api/Commons/BaseApi.h"

namespace Commons::Api {

class AuthenticationApi : public BaseApi {
  public:
    Contract::Authentication Data;

    engine::Task<Contract::Authentication> Execute(FormData AuthenticationParam) {
        return CallWithPolicy<Contract::Authentication>(
            &Data,
            [this, AuthenticationParam] { return ExecuteAuthentication(AuthenticationParam); },
            Redirect::ReviewServerOnce);
    }
};

}  // namespace Commons::Api
