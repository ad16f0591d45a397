#pragma once
// What both call hubs share: the URL chooser taken at creation, the session fields of
// every authenticated form, the generic post and the access-token login call.

#include <string>

#include "api/ApiUrlSingleton.h"
#include "api/Contract/LoginData.h"
#include "api/FormData.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"

class ApiHub : public engine::Component {
  public:
    Base::ApiUrlSingleton* ASingleton = &Base::ApiUrlSingleton::Instance();
    // The access-token login call's last reply.
    Contract::LoginData LData;

    // "userId", "loginToken", "sessionToken" from the store as they are now, then "version".
    static FormData SessionFields();

    // Posts through the client current at this moment, so a review-server switch made by
    // an earlier call applies.
    template <engine::json::JsonRecord T>
    engine::Task<T> GenericMethodApi(const std::string& EndPoint, FormData param) {
        return ASingleton->GetRestClient().Post<T>(EndPoint, std::move(param));
    }

    // Asks "login/login" for an account once; an account already stored under "user_id"
    // sends nothing. A failure leaves the stored keys as they were.
    engine::Task<void> LoginLogin();
    engine::Task<void> ExecuteLoginLogin() { return LoginLogin(); }
};
