#pragma once

#include "api/Commons/Api/AuthenticationApi.h"
#include "api/Commons/Api/CreateUserApi.h"
#include "api/Commons/Api/RegisterLoginTokenApi.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Observable.h"
#include "engine/ui/Button.h"
#include "login/LoginController.h"

namespace Login {

// The terms panel of the login scene: read the full terms, consent (the login), decline.
class TermView : public engine::Component {
  public:
    engine::Ref<Commons::Api::RegisterLoginTokenApi> Api;
    engine::Ref<Commons::Api::CreateUserApi> CApi;
    engine::Ref<Commons::Api::AuthenticationApi> AApi;
    LoginController Controller;
    engine::Ref<engine::Button> TermViewButton;
    engine::Ref<engine::Button> ConsentButton;
    engine::Ref<engine::Button> NotConsentButton;
    engine::Ref<engine::GameObject> DialogCanvas;
    engine::Subject<int> OnTimeChanged;
    engine::Ref<engine::Button> TermCloseButton;

    void Awake() override;
    static void Fields(engine::FieldList<TermView>& fields);

  private:
    void ListenForConsent();
    void OpenFullTerms();
    engine::Task<void> Consent();

    engine::Subscription consentClicks_;
};

}  // namespace Login
