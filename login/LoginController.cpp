/*
 * Takes a device from whatever the store holds to a fresh session and the game scene. Execute runs
 * up to three calls in order: get a login token, create the account, authenticate. Each writes its
 * result to the store, and the next block decides from the store, not from local variables,
 * whether to run. ExecuteFromTap wraps Execute for buttons and turns its exception into a bool.
 */
#include "login/LoginController.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "login/LoginModel.h"
#include "shell/ActivityIndicator.h"
#include "shell/FadeManager.h"
#include "shell/SceneNames.h"
#include "shell/UniVersionManager.h"
#include "shell/store/PrefKeys.h"

namespace Login {

namespace {

// A call component that went with its scene while an earlier call was under way.
template <class T>
T& Present(const engine::Ref<T>& api, const char* what) {
    // Asked right before each call, because an earlier co_await may have outlasted the scene. The
    // reference is meant for immediate use and should not be kept across a suspension.
    T* component = api.Get();
    if (!component)
        throw std::runtime_error(std::string("login: the ") + what + " call is gone");
    return *component;
}

// Looked up when the account is about to be created, not at the tap, so an edit made while the
// token call runs still counts.
std::string TypedUserName() {
    engine::GameObject* field = engine::Engine::Current().Find("UserNameText");
    auto* text = field ? field->GetComponent<engine::Text>() : nullptr;
    if (!text)
        throw std::runtime_error(
            "login: no object \"UserNameText\" with a text to read the name from");
    return text->text;
}

}  // namespace

engine::Task<bool> LoginController::ExecuteFromTap(
    engine::Ref<Commons::Api::RegisterLoginTokenApi> Api,
    engine::Ref<Commons::Api::CreateUserApi> CApi,
    engine::Ref<Commons::Api::AuthenticationApi> AApi) {
    std::exception_ptr failure;
    try {
        auto login = Execute(Api, CApi, AApi);
        co_await login;
    } catch (...) {
        failure = std::current_exception();
    }
    // The exception stops here, so a caller can await the result without a try block.
    if (failure)
        engine::Log::Info("login failed: " + engine::ErrorMessage(failure));
    co_return !failure;
}

engine::Task<void> LoginController::Execute(engine::Ref<Commons::Api::RegisterLoginTokenApi> Api,
                                            engine::Ref<Commons::Api::CreateUserApi> CApi,
                                            engine::Ref<Commons::Api::AuthenticationApi> AApi) {
    Other::ActivityIndicator::ShowIfPresent();
    std::exception_ptr failure;
    try {
        // A new device runs all three blocks, one with a token but no user id starts at the
        // second, and one with both goes straight to the third.
        if (PrefKeys::Read(PrefKeys::RegisterLoginToken).empty()) {
            auto registered = Present(Api, "login token").Execute();
            Contract::RegisterLoginToken reply = co_await registered;
            LoginModel::SaveRegisterLoginToken(reply.args.loginToken);
        }

        if (!PrefKeys::Read(PrefKeys::RegisterLoginToken).empty() &&
            PrefKeys::Read(PrefKeys::UserId).empty()) {
            std::string name = TypedUserName();
            FormData form{{"loginToken", PrefKeys::Read(PrefKeys::RegisterLoginToken)},
                          {"version", UniVersionManager::GetBuildVersion()},
                          {"name", name}};
            auto created = Present(CApi, "account").Execute(std::move(form));
            // Both the reply's code and its own error field must be 0. Otherwise no user id is
            // stored, the block below is skipped and the run ends without an exception.
            Contract::CreateUser reply = co_await created;
            // An error code we do not know shows nothing; the player stays here.
            if (reply.code == 0 && reply.args.error == 0) {
                // Stored before authentication starts, so if that call fails the next run does not
                // create a second account.
                LoginModel::SaveUser(reply.args.userId, name);
                PrefKeys::Write(PrefKeys::TermFlg, "true");
            }
        }

        if (!PrefKeys::Read(PrefKeys::RegisterLoginToken).empty() &&
            !PrefKeys::Read(PrefKeys::UserId).empty()) {
            FormData form{{"loginToken", PrefKeys::Read(PrefKeys::RegisterLoginToken)},
                          {"userId", PrefKeys::Read(PrefKeys::UserId)},
                          {"version", UniVersionManager::GetBuildVersion()}};
            auto authenticated = Present(AApi, "authentication").Execute(std::move(form));
            Contract::Authentication reply = co_await authenticated;
            // The session token and the ticket are stored before the scene change is requested, so
            // the next scene can read them.
            LoginModel::SaveLastScene();
            LoginModel::SaveSessionToken(reply.args.sessionToken);
            LoginModel::SetTicket(reply.args.ticket);
            engine::Log::Info("ticket " + std::to_string(reply.args.ticket));
            if (FadeManager* fade = FadeManager::Instance())
                fade->LoadScene(SceneNames::GameScene, FadeManager::kSceneFade);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached after success and failure alike, which is why the exception is held instead of
    // leaving the try block directly.
    Other::ActivityIndicator::HideIfPresent();
    if (failure)
        throw std::runtime_error(engine::ErrorMessage(failure));
}

}  // namespace Login
