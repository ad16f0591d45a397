/*
 * Turns a reply's flag and code into typed exceptions, and later turns an exception's type into a
 * dialog. CallWithPolicy joins the two halves: what CheckReply throws comes back to ReportFailure.
 * The exception texts go to the log, while the player reads the constants below.
 */
#include "api/Commons/ServerErrorPolicy.h"

#include <stdexcept>

#include "api/Defines.h"
#include "api/MyException.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "shell/ActivityIndicator.h"
#include "shell/DialogManager.h"

namespace Commons {
namespace {

constexpr const char* kVersionText = "アプリバージョンが更新されました\nダウンロードしてください";
constexpr const char* kMainteText = "メンテナンス中です";
constexpr const char* kReloadText = "エラーが発生しました\nログイン画面に戻ります";

}  // namespace

void ServerErrorPolicy::CheckReply(bool mainteFlg, int32_t code) {
    // Comes before the code, so a reply with the flag set is refused even if its code says
    // success.
    if (mainteFlg)
        throw MyException::MainteException("メンテナンス中");
    switch (code) {
        case Defines::ResultSuccess:
            return;
        case Defines::ResultErrorReload:
            throw MyException::ErrorReloadException("login画面に戻す");
        case Defines::ResultVersionError:
            throw MyException::VersionException("バージョンの不一致");
        default:
            throw std::runtime_error("エラー");
    }
}

void ServerErrorPolicy::ReportFailure(const std::string& caller,
                                      const std::exception_ptr& failure) {
    // Done before the early return below, so the indicator is hidden even without a dialog
    // manager.
    Other::ActivityIndicator::HideIfPresent();
    engine::Log::Error(caller + " failed: " + engine::ErrorMessage(failure));
    auto* dialogs = Manager::DialogManager::Instance();
    if (!dialogs)
        return;
    try {
        // Rethrowing lets the handlers pick by type. The pointer must not be null, since
        // rethrowing a null one is undefined.
        std::rethrow_exception(failure);
    } catch (const MyException::VersionException&) {
        dialogs->ShowErrorDiaLog(kVersionText, false);
    } catch (const MyException::MainteException&) {
        dialogs->ShowReturnLoginPanel(kMainteText);
    } catch (const MyException::ErrorReloadException&) {
        dialogs->ShowReturnLoginPanel(kReloadText);
    } catch (const MyException::NameErrorException&) {
        // Its own dialog is up already.
    } catch (...) {
        // Takes the rest, including unknown result codes and failed requests.
        dialogs->ShowErrorDiaLog(Defines::CommunicationErrorMessage, false);
    }
}

}  // namespace Commons
