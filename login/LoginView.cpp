/*
 * Wires the login button to a fade into SceneNames::GameScene, and looks up the three API
 * components on its own object when it wakes.
 */
#include "login/LoginView.h"

#include "engine/core/LayoutFields.h"
#include "shell/FadeManager.h"
#include "shell/SceneNames.h"

namespace Login {

// LoginButton is used unchecked, so the layout must have filled it by now.
void LoginView::Awake() {
    Api = GetComponent<Commons::Api::RegisterLoginTokenApi>();
    CApi = GetComponent<Commons::Api::CreateUserApi>();
    AApi = GetComponent<Commons::Api::AuthenticationApi>();
    LoginButton->OnClickAsObservable()
        .ThrottleFirst(1.0f)
        .Subscribe([] {
            // With no FadeManager instance the tap does nothing.
            if (FadeManager* fade = FadeManager::Instance())
                fade->LoadScene(SceneNames::GameScene, FadeManager::kSceneFade);
        })
        .AddTo(*this);
}

void LoginView::Fields(engine::FieldList<LoginView>& fields) {
    fields.Add("LoginButton", &LoginView::LoginButton);
}

}  // namespace Login
