#include "login/LoginView.h"

#include "engine/core/LayoutFields.h"
#include "engine/core/Log.h"
#include "shell/DialogManager.h"
#include "shell/store/PrefKeys.h"

namespace Login {

void LoginView::Awake() {
    Api = GetComponent<Commons::Api::RegisterLoginTokenApi>();
    CApi = GetComponent<Commons::Api::CreateUserApi>();
    AApi = GetComponent<Commons::Api::AuthenticationApi>();
    LoginButton->ThrottledClicks(1.0f).Subscribe([this] { LogIn().Forget(); }).AddTo(*this);
}

// A device that has no account yet signs up first: home would show no name, and its first
// server screen would send it back here. One that has logs in, so home starts on a fresh
// session rather than one the server may have replaced or let lapse.
engine::Task<void> LoginView::LogIn() {
    if (PrefKeys::Read(PrefKeys::UserId).empty()) {
        if (auto* dialogs = Manager::DialogManager::Instance())
            dialogs->SwitchTermPanel();
        co_return;
    }
    // A failure has been shown to the player; the title stays for another try.
    auto login = Controller.ExecuteFromTap(Api, CApi, AApi);
    co_await login;
}

void LoginView::Fields(engine::FieldList<LoginView>& fields) {
    fields.Add("LoginButton", &LoginView::LoginButton);
}

}  // namespace Login
