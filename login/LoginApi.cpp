/*
 * Goes to the game scene with a fade and sends no request. Without a fade manager it shows the
 * communication error message.
 */
#include "login/LoginApi.h"

#include "api/Defines.h"
#include "engine/core/LayoutFields.h"
#include "shell/DialogManager.h"
#include "shell/FadeManager.h"
#include "shell/SceneNames.h"

namespace Login {

void LoginApi::Login() {
    if (FadeManager* fade = FadeManager::Instance()) {
        fade->LoadScene(SceneNames::GameScene, FadeManager::kSceneFade);
        // Keeps the error dialog from opening over a scene change that has begun.
        return;
    }
    if (auto* dialogs = Manager::DialogManager::Instance())
        dialogs->ShowErrorDiaLog(Commons::Defines::CommunicationErrorMessage, false);
}

void LoginApi::Fields(engine::FieldList<LoginApi>& fields) {
    fields.Method("Login", &LoginApi::Login);
}

}  // namespace Login
