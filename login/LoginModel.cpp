/*
 * Writes the login's values to the stored preferences and reads the name back. The setters write a
 * key first and save afterwards, so the save covers the new value.
 */
#include "login/LoginModel.h"

#include "engine/store/Prefs.h"
#include "shell/SceneNames.h"
#include "shell/store/PrefKeys.h"

namespace Login {

void LoginModel::SaveRegisterLoginToken(const std::string& Token) {
    PrefKeys::Write(PrefKeys::RegisterLoginToken, Token);
    engine::Prefs::Save();
}

void LoginModel::SaveUserId(const std::string& UserId) {
    PrefKeys::Write(PrefKeys::UserId, UserId);
    engine::Prefs::Save();
}

// The name goes first because SaveUserId ends with the save; the other way round, that save would
// run before the name was written.
void LoginModel::SaveUser(const std::string& UserId, const std::string& name) {
    PrefKeys::Write(PrefKeys::UserName, name);
    SaveUserId(UserId);
}

std::string LoginModel::StoredUserName() {
    return std::string(PrefKeys::Read(PrefKeys::UserName));
}

void LoginModel::SaveSessionToken(const std::string& SessionToken) {
    PrefKeys::Write(PrefKeys::SessionToken, SessionToken);
    engine::Prefs::Save();
}

void LoginModel::SetTicket(int32_t Ticket) {
    PrefKeys::Write(PrefKeys::Ticket, Ticket);
    engine::Prefs::Save();
}

// Takes no scene: the stored value is SceneNames::LoginScene on every call.
void LoginModel::SaveLastScene() {
    PrefKeys::Write(PrefKeys::LastScene, SceneNames::LoginScene);
    engine::Prefs::Save();
}

}  // namespace Login
