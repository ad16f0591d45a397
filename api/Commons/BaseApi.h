#pragma once
// The call hub behind every Commons.Api component: builds each endpoint's form and
// posts it (showing nothing), and runs the one server-error policy the components share.

#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

#include "api/ApiHub.h"
#include "api/Commons/ServerErrorPolicy.h"
#include "api/Contract/Authentication.h"
#include "api/Contract/CreateUser.h"
#include "api/Contract/ExchangeVoucherData.h"
#include "api/Contract/Home.h"
#include "api/Contract/LotteryResultListData.h"
#include "api/Contract/NewsData.h"
#include "api/Contract/PrizeApplyData.h"
#include "api/Contract/PrizeListData.h"
#include "api/Contract/ReceiveEntryData.h"
#include "api/Contract/RecordData.h"
#include "api/Contract/RegisterLoginToken.h"
#include "shell/ActivityIndicator.h"

namespace Commons {

class BaseApi : public ApiHub {
  public:
    // Forms sent as given are the login flow's own maps.
    engine::Task<Contract::RegisterLoginToken> RegisterLoginToken();
    engine::Task<Contract::RegisterLoginToken> ExecuteRegisterLoginToken() {
        return RegisterLoginToken();
    }
    engine::Task<Contract::CreateUser> CreateUser(FormData CreateUserParam);
    engine::Task<Contract::CreateUser> ExecuteCreateUser(FormData CreateUserParam) {
        return CreateUser(std::move(CreateUserParam));
    }
    engine::Task<Contract::Authentication> AuthenticationUser(FormData AuthenticationParam);
    engine::Task<Contract::Authentication> ExecuteAuthentication(FormData AuthenticationParam) {
        return AuthenticationUser(std::move(AuthenticationParam));
    }

    // The calls that move a value carry an idempotency key as their last field (see
    // IdempotencyKey.h). The exchange's coins under one key are a running total the server
    // counts once, so a retry of an exchange whose reply was lost adds nothing twice.
    engine::Task<Contract::ExchangeVoucherData> ExchangeVoucherDataAsync(
        int32_t Coin, std::string idempotencyKey);
    engine::Task<Contract::RecordData> ExecuteRecordDataAsync(int32_t MaxRunPoint,
                                                              std::string idempotencyKey);
    engine::Task<Contract::PrizeListData> ExecutePrizeListDataAsync();
    engine::Task<Contract::PrizeApplyData> ExecutePrizeApplyDataAsync(int32_t prizeId, int32_t unit,
                                                                      std::string idempotencyKey);
    engine::Task<Contract::LotteryResultListData> ExecuteLotteryResultListDataAsync();
    engine::Task<Contract::ReceiveEntryData> ExecuteReceiveEntryDataAsync(
        int32_t prizeId, std::string mail, std::string idempotencyKey);
    engine::Task<Contract::NewsData> News();
    engine::Task<Contract::NewsData> ExecuteNewsDataAsync() { return News(); }
    engine::Task<Contract::Home> Home();
    engine::Task<Contract::Home> ExecuteHome() { return Home(); }

  protected:
    enum class Redirect { Never, ReviewServerOnce };

    // Busy indicator on every way out; the review-server switch (login-phase calls only)
    // before anything else is looked at; maintenance before the result code; every
    // failure shown through the dialog hub and passed on as a plain error. `data` is set
    // as each reply arrives, so after a refusal it holds the refusing reply. `accept` may
    // refuse a reply the code let through.
    template <class Reply>
    engine::Task<Reply> CallWithPolicy(Reply* data, std::function<engine::Task<Reply>()> send,
                                       Redirect redirect,
                                       std::function<void(const Reply&)> accept = nullptr);

  private:
    static bool AsksForReviewServer(const std::string& version);
};

template <class Reply>
engine::Task<Reply> BaseApi::CallWithPolicy(Reply* data, std::function<engine::Task<Reply>()> send,
                                            Redirect redirect,
                                            std::function<void(const Reply&)> accept) {
    Other::ActivityIndicator::ShowIfPresent();
    std::exception_ptr failure;
    try {
        engine::Task<Reply> first = send();
        Reply reply = co_await first;
        *data = std::move(reply);
        if (redirect == Redirect::ReviewServerOnce && AsksForReviewServer(data->args.version)) {
            Base::ApiUrlSingleton::Instance().SetShinsaServer();
            engine::Task<Reply> repeated = send();
            Reply again = co_await repeated;
            *data = std::move(again);
        }
        ServerErrorPolicy::CheckReply(data->args.mainteFlg, data->code);
        if (accept)
            accept(*data);
        Other::ActivityIndicator::HideIfPresent();
        co_return *data;
    } catch (...) {
        failure = std::current_exception();
    }
    ServerErrorPolicy::ReportFailure(TypeName(), failure);
    throw std::runtime_error(engine::ErrorMessage(failure));
}

}  // namespace Commons
