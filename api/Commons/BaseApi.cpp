/*
 * Turns typed arguments into forms and posts each to its endpoint through GenericMethodApi, which
 * yields a task for the parsed reply. Sign-up and authentication forms go as given, list requests
 * send the session fields alone, and value-moving calls use WithSessionFields to add their own
 * fields and a key. Result codes are not judged here: CallWithPolicy does that for the components
 * that send through it, with AsksForReviewServer as its test for the server switch.
 */
#include "api/Commons/BaseApi.h"

#include "api/IdempotencyKey.h"
#include "shell/UniVersionManager.h"

namespace Commons {
namespace {

// The order is session fields, the call's own fields, then the key. A record of 120 makes the body
// end in "record=120&idempotencyKey=" and the key's 32 digits.
FormData WithSessionFields(FormData extra, std::string idempotencyKey) {
    FormData form = ApiHub::SessionFields();
    form.insert(form.end(), extra.begin(), extra.end());
    form.emplace_back(IdempotencyKey::kField, std::move(idempotencyKey));
    return form;
}

}  // namespace

engine::Task<Contract::RegisterLoginToken> BaseApi::RegisterLoginToken() {
    return GenericMethodApi<Contract::RegisterLoginToken>(
        "login/registerLoginToken", {{"version", UniVersionManager::GetBuildVersion()}});
}

// Adds no key of its own; CreateUserApi has already put one in the form.
engine::Task<Contract::CreateUser> BaseApi::CreateUser(FormData CreateUserParam) {
    return GenericMethodApi<Contract::CreateUser>("login/createUser", std::move(CreateUserParam));
}

engine::Task<Contract::Authentication> BaseApi::AuthenticationUser(FormData AuthenticationParam) {
    return GenericMethodApi<Contract::Authentication>("login/authentication",
                                                      std::move(AuthenticationParam));
}

// The key comes from the caller because a retry must repeat it; one made here would turn each
// retry into a new exchange.
engine::Task<Contract::ExchangeVoucherData> BaseApi::ExchangeVoucherDataAsync(
    int32_t Coin, std::string idempotencyKey) {
    return GenericMethodApi<Contract::ExchangeVoucherData>(
        "fortune/exchange",
        WithSessionFields({{"coin", std::to_string(Coin)}}, std::move(idempotencyKey)));
}

engine::Task<Contract::RecordData> BaseApi::ExecuteRecordDataAsync(int32_t MaxRunPoint,
                                                                   std::string idempotencyKey) {
    return GenericMethodApi<Contract::RecordData>(
        "game/record",
        WithSessionFields({{"record", std::to_string(MaxRunPoint)}}, std::move(idempotencyKey)));
}

engine::Task<Contract::PrizeListData> BaseApi::ExecutePrizeListDataAsync() {
    // Points the public field back at the one instance, which matters only if other code has
    // changed it.
    ASingleton = &Base::ApiUrlSingleton::Instance();
    return GenericMethodApi<Contract::PrizeListData>("prize/list", SessionFields());
}

engine::Task<Contract::PrizeApplyData> BaseApi::ExecutePrizeApplyDataAsync(
    int32_t prizeId, int32_t unit, std::string idempotencyKey) {
    return GenericMethodApi<Contract::PrizeApplyData>(
        "prize/apply",
        WithSessionFields({{"prizeId", std::to_string(prizeId)}, {"unit", std::to_string(unit)}},
                          std::move(idempotencyKey)));
}

engine::Task<Contract::LotteryResultListData> BaseApi::ExecuteLotteryResultListDataAsync() {
    ASingleton = &Base::ApiUrlSingleton::Instance();
    return GenericMethodApi<Contract::LotteryResultListData>("lottery/check", SessionFields());
}

// The mail address is percent-encoded later by EncodeForm, so "@" (0x40) travels as "%40" and must
// not be encoded here.
engine::Task<Contract::ReceiveEntryData> BaseApi::ExecuteReceiveEntryDataAsync(
    int32_t prizeId, std::string mail, std::string idempotencyKey) {
    return GenericMethodApi<Contract::ReceiveEntryData>(
        "receive/entry",
        WithSessionFields({{"prizeId", std::to_string(prizeId)}, {"mail", std::move(mail)}},
                          std::move(idempotencyKey)));
}

// Needs no key: "news/list" is among the paths RESTClient treats as reads.
engine::Task<Contract::NewsData> BaseApi::News() {
    return GenericMethodApi<Contract::NewsData>("news/list", SessionFields());
}

engine::Task<Contract::Home> BaseApi::Home() {
    return GenericMethodApi<Contract::Home>("login/home", {});
}

// An empty or missing version keeps the client where it is.
bool BaseApi::AsksForReviewServer(const std::string& version) {
    // The test is for text, not order: "1.2.0" asks for the switch, "" and "0.0.0" do not.
    return !version.empty() && version != "0.0.0";
}

}  // namespace Commons
