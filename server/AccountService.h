#pragma once
// Login tokens, accounts and sessions.

#include "server/ApiRequest.h"

namespace shrine_server {

class AccountService {
  public:
    static constexpr int64_t kSessionRenewSeconds = 3600;

    Json RegisterLoginToken(ApiRequest& request);
    Json CreateUser(ApiRequest& request);
    Json Authenticate(ApiRequest& request);
    // The two login builders no screen calls.
    Json Home(ApiRequest& request);
    Json LoginLogin(ApiRequest& request);

    // Checks the session fields against request.account; on success sets
    // request.accountId, otherwise refuses with result code 2 (log in again).
    void CheckSession(ApiRequest& request);

    // The createUser reply's args; error is a NameError, or what an injected fault says.
    static Json CreateUserArgs(const Settings& settings, const std::string& userId, int64_t error);

  private:
    std::string IssueLoginToken(ApiRequest& request);
};

}  // namespace shrine_server
