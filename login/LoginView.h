#pragma once

#include "api/Commons/Api/AuthenticationApi.h"
#include "api/Commons/Api/CreateUserApi.h"
#include "api/Commons/Api/RegisterLoginTokenApi.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "login/LoginController.h"

namespace Login {

// The title's plain login: straight to the home scene with whatever account is stored.
class LoginView : public engine::Component {
  public:
    engine::Ref<engine::Button> LoginButton;
    engine::Ref<Commons::Api::RegisterLoginTokenApi> Api;
    engine::Ref<Commons::Api::CreateUserApi> CApi;
    engine::Ref<Commons::Api::AuthenticationApi> AApi;
    LoginController Controller;

    void Awake() override;
    static void Fields(engine::FieldList<LoginView>& fields);
};

}  // namespace Login
