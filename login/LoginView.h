#pragma once

#include "api/Commons/Api/AuthenticationApi.h"
#include "api/Commons/Api/CreateUserApi.h"
#include "api/Commons/Api/RegisterLoginTokenApi.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "login/LoginController.h"

namespace Login {

// The title's plain login: straight to the home scene with the stored account, or to the
// sign-up (the terms panel) on a device that has none.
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
    static void LogIn();
};

}  // namespace Login
