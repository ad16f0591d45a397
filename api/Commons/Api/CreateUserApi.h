#pragma once
// Creates the account with the player's name ("login/createUser").
//
// A sign-up whose answer was never heard may have made the account: the same form tried
// again, now or after a restart, goes under the same idempotency key, kept in the store
// until an answer comes, and the server answers it as it answered the first.

#include <string>

#include "api/Commons/BaseApi.h"

namespace Commons::Api {

class CreateUserApi : public BaseApi {
  public:
    Contract::CreateUser Data;

    // A refused name shows its own dialog and fails without the communication error.
    engine::Task<Contract::CreateUser> Execute(FormData CreateUserParam);

  private:
    static void CheckUserName(const Contract::CreateUser& reply);
    // The kept key when `form` is the sign-up it was made for, else a new one kept for it.
    static std::string SignUpKey(const FormData& form);
    // An answer of any kind settles the try it answers: the next try is a new sign-up.
    engine::Task<Contract::CreateUser> SendSignUp(FormData form, std::string key);
};

}  // namespace Commons::Api
