/*
 * Binds the call components of Commons::Api to text names in the engine's ComponentRegistry. A
 * class is passed as the template argument and its name as a string, so the two are linked here
 * and nowhere in the class itself. No component is created and no request is sent by this
 * function's own code.
 */
#include "api/ApiComponents.h"

#include "api/Commons/Api/AuthenticationApi.h"
#include "api/Commons/Api/CreateUserApi.h"
#include "api/Commons/Api/ExchangeVoucherApi.h"
#include "api/Commons/Api/HomeApi.h"
#include "api/Commons/Api/LotteryResultListApi.h"
#include "api/Commons/Api/NewsApi.h"
#include "api/Commons/Api/PrizeApplyApi.h"
#include "api/Commons/Api/PrizeListApi.h"
#include "api/Commons/Api/RankingApi.h"
#include "api/Commons/Api/ReceiveEntryApi.h"
#include "api/Commons/Api/RecordApi.h"
#include "api/Commons/Api/RegisterLoginTokenApi.h"
#include "engine/core/LayoutFields.h"

void RegisterApiComponents() {
    using engine::ComponentRegistry;
    using namespace Commons::Api;
    // The string is the C++ name with dots for "::". The compiler can't check it against the
    // class, so a rename of the class leaves the string as it was, and layouts that use the old
    // string depend on that.
    ComponentRegistry::Register<RegisterLoginTokenApi>("Commons.Api.RegisterLoginTokenApi");
    ComponentRegistry::Register<CreateUserApi>("Commons.Api.CreateUserApi");
    ComponentRegistry::Register<AuthenticationApi>("Commons.Api.AuthenticationApi");
    ComponentRegistry::Register<ExchangeVoucherApi>("Commons.Api.ExchangeVoucherApi");
    ComponentRegistry::Register<RecordApi>("Commons.Api.RecordApi");
    ComponentRegistry::Register<RankingApi>("Commons.Api.RankingApi");
    ComponentRegistry::Register<PrizeListApi>("Commons.Api.PrizeListApi");
    ComponentRegistry::Register<PrizeApplyApi>("Commons.Api.PrizeApplyApi");
    ComponentRegistry::Register<LotteryResultListApi>("Commons.Api.LotteryResultListApi");
    ComponentRegistry::Register<ReceiveEntryApi>("Commons.Api.ReceiveEntryApi");
    ComponentRegistry::Register<NewsApi>("Commons.Api.NewsApi");
    ComponentRegistry::Register<HomeApi>("Commons.Api.HomeApi");
}
