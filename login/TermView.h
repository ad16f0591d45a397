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

    static constexpr float kConsentWindow = 7.0f;  // a slow login cannot start twice
    static constexpr const char* kConsentLabel = "同意する";
    static constexpr const char* kLoggingInLabel = "ログイン中…";

    void Awake() override;
    void Update() override;
    static void Fields(engine::FieldList<TermView>& fields);

  private:
    void ListenForConsent();
    void OpenFullTerms();
    engine::Task<void> Consent();
    // Greyed while the login runs (with its own label) and while the window holds.
    void ShowConsentState();
    bool WindowHolds() const;

    engine::Subscription consentClicks_;
    bool loggingIn_ = false;
    double windowEnds_ = 0;  // engine time
};

}  // namespace Login
