#pragma once
// Creates the account with the player's name ("login/createUser").

#include "api/Commons/BaseApi.h"

namespace Commons::Api {

class CreateUserApi : public BaseApi {
  public:
    Contract::CreateUser Data;

    // A refused name shows its own dialog and fails without the communication error.
    engine::Task<Contract::CreateUser> Execute(FormData CreateUserParam);

  private:
    static void CheckUserName(const Contract::CreateUser& reply);
};

}  // namespace Commons::Api
