#include "login/LoginView.h"

#include "engine/core/LayoutFields.h"
#include "shell/DialogManager.h"
#include "shell/FadeManager.h"
#include "shell/SceneNames.h"
#include "shell/store/PrefKeys.h"

namespace Login {

void LoginView::Awake() {
    Api = GetComponent<Commons::Api::RegisterLoginTokenApi>();
    CApi = GetComponent<Commons::Api::CreateUserApi>();
    AApi = GetComponent<Commons::Api::AuthenticationApi>();
    LoginButton->ThrottledClicks(1.0f).Subscribe(&LogIn).AddTo(*this);
}

// Home works with the stored account; a device that has none yet signs up first, or the
// home screen would show no name and the first server screen would send it back here.
void LoginView::LogIn() {
    if (PrefKeys::Read(PrefKeys::UserId).empty()) {
        if (auto* dialogs = Manager::DialogManager::Instance())
            dialogs->SwitchTermPanel();
        return;
    }
    if (FadeManager* fade = FadeManager::Instance())
        fade->LoadScene(SceneNames::GameScene, FadeManager::kSceneFade);
}

void LoginView::Fields(engine::FieldList<LoginView>& fields) {
    fields.Add("LoginButton", &LoginView::LoginButton);
}

}  // namespace Login
