#pragma once

#include "api/Commons/Api/AuthenticationApi.h"
#include "api/Commons/Api/CreateUserApi.h"
#include "api/Commons/Api/RegisterLoginTokenApi.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "login/LoginController.h"

namespace Login {

// The title's login: the stored account logs in (the login flow, which goes home), and a
// device that has none goes to the sign-up (the terms panel).
class LoginView : public engine::Component {
  public:
    engine::Ref<engine::Button> LoginButton;
    engine::Ref<Commons::Api::RegisterLoginTokenApi> Api;
    engine::Ref<Commons::Api::CreateUserApi> CApi;
    engine::Ref<Commons::Api::AuthenticationApi> AApi;
    LoginController Controller;

    void Awake() override;
    static void Fields(engine::FieldList<LoginView>& fields);

  private:
    engine::Task<void> LogIn();
};

}  // namespace Login
