/*
 * Reads the stored session values into forms and fetches an account for the access-token login.
 * The fields are read anew for each form, so a token written between two calls is in the second
 * one.
 */
#include "api/ApiHub.h"

#include "engine/store/SecurePrefs.h"
#include "shell/UniVersionManager.h"
#include "shell/store/PrefKeys.h"

FormData ApiHub::SessionFields() {
    return {{"userId", PrefKeys::Read(PrefKeys::UserId)},
            {"loginToken", PrefKeys::Read(PrefKeys::RegisterLoginToken)},
            {"sessionToken", PrefKeys::Read(PrefKeys::SessionToken)},
            {"version", UniVersionManager::GetBuildVersion()}};
}

engine::Task<void> ApiHub::LoginLogin() {
    // Zero stands for "no account yet"; a stored 7, say, returns before the task is created.
    if (PrefKeys::Read(PrefKeys::user_id) != 0)
        co_return;
    engine::Task<Contract::LoginData> sent =
        GenericMethodApi<Contract::LoginData>("login/login", {});
    Contract::LoginData reply = co_await sent;
    LData = std::move(reply);
    // Reached only once the awaited reply has arrived, so an exception from the call skips both
    // writes and the save.
    PrefKeys::Write(PrefKeys::user_id, LData.args.user_id);
    PrefKeys::Write(PrefKeys::access_token, LData.args.login_token);
    engine::SecurePrefs::Save();
}
