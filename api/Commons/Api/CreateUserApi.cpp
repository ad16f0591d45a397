/*
 * Creates the account through the shared policy and adds a name check that runs after the
 * maintenance flag and result code have passed.
 */
#include "api/Commons/Api/CreateUserApi.h"

#include <string>

#include "api/Defines.h"
#include "api/MyException.h"
#include "shell/DialogManager.h"

namespace Commons::Api {

engine::Task<Contract::CreateUser> CreateUserApi::Execute(FormData CreateUserParam) {
    return CallWithPolicy<Contract::CreateUser>(
        &Data, [this, CreateUserParam] { return ExecuteCreateUser(CreateUserParam); },
        Redirect::ReviewServerOnce, &CreateUserApi::CheckUserName);
}

void CreateUserApi::CheckUserName(const Contract::CreateUser& reply) {
    // An error number without a message counts as an accepted name.
    auto message = Defines::UserNameErrorMessage(reply.args.error);
    if (!message)
        return;
    if (auto* dialogs = Manager::DialogManager::Instance()) {
        dialogs->ShowErrorDiaLog(std::string(*message), false);
    }
    // This type tells ReportFailure that the dialog is already up; another type would bring a
    // second one. It is thrown even when there is no dialog manager.
    throw MyException::NameErrorException("エラー");
}

}  // namespace Commons::Api
