/*
 * Signs a player up under an idempotency key that outlives the process. Execute gets the key from
 * SignUpKey, adds it to the form and gives CallWithPolicy a lambda that runs SendSignUp, a second
 * time if the reply asks for the review server. SendSignUp clears the stored key and form once a
 * reply arrives, and CheckUserName judges the name error last.
 */
#include "api/Commons/Api/CreateUserApi.h"

#include <string>

#include "api/Defines.h"
#include "api/IdempotencyKey.h"
#include "api/MyException.h"
#include "engine/store/SecurePrefs.h"
#include "shell/DialogManager.h"
#include "shell/store/PrefKeys.h"

namespace Commons::Api {

engine::Task<Contract::CreateUser> CreateUserApi::Execute(FormData CreateUserParam) {
    // Taken before the key field is added: SignUpKey compares whole encoded forms, and one holding
    // a key would not match the stored text on a retry.
    std::string key = SignUpKey(CreateUserParam);
    CreateUserParam.emplace_back(IdempotencyKey::kField, key);
    return CallWithPolicy<Contract::CreateUser>(
        &Data, [this, CreateUserParam, key] { return SendSignUp(CreateUserParam, key); },
        Redirect::ReviewServerOnce, &CreateUserApi::CheckUserName);
}

std::string CreateUserApi::SignUpKey(const FormData& form) {
    const std::string sent = EncodeForm(form);
    std::string key = PrefKeys::Read(PrefKeys::PendingSignUpKey);
    if (!key.empty() && PrefKeys::Read(PrefKeys::PendingSignUpForm) == sent)
        return key;
    key = IdempotencyKey::New();
    PrefKeys::Write(PrefKeys::PendingSignUpKey, key);
    PrefKeys::Write(PrefKeys::PendingSignUpForm, sent);
    // Before the request leaves: a restart while it is under way must find the key.
    engine::SecurePrefs::Save();
    return key;
}

engine::Task<Contract::CreateUser> CreateUserApi::SendSignUp(FormData form, std::string key) {
    engine::Task<Contract::CreateUser> sent = ExecuteCreateUser(std::move(form));
    // A failed request throws here, so the stored pair stays and the same form reuses its key.
    Contract::CreateUser reply = co_await sent;
    // If another sign-up has stored a different key meanwhile, that one is left for its own retry.
    if (PrefKeys::Read(PrefKeys::PendingSignUpKey) == key) {
        PrefKeys::Write(PrefKeys::PendingSignUpKey, "");
        PrefKeys::Write(PrefKeys::PendingSignUpForm, "");
        engine::SecurePrefs::Save();
    }
    co_return reply;
}

void CreateUserApi::CheckUserName(const Contract::CreateUser& reply) {
    auto message = Defines::UserNameErrorMessage(reply.args.error);
    if (!message)
        return;
    if (auto* dialogs = Manager::DialogManager::Instance()) {
        dialogs->ShowErrorDiaLog(std::string(*message), false);
    }
    // Thrown even when there is no dialog hub, so the refused name still ends Execute with an
    // error.
    throw MyException::NameErrorException("エラー");
}

}  // namespace Commons::Api
