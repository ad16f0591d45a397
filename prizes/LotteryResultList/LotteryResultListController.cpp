/*
 * Fetches the lottery results and picks one of two displays for the view. One winning entry is
 * enough to open the panel with the whole list, losing entries included; an empty list counts as
 * no win.
 */
#include "prizes/LotteryResultList/LotteryResultListController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "prizes/LotteryResultList/LotteryResultListView.h"

namespace LotteryResultList {

engine::Task<void> LotteryResultListController::Execute(
    engine::Ref<Commons::Api::LotteryResultListApi> api, engine::Ref<LotteryResultListView> View) {
    auto call = api->Execute();
    Contract::LotteryResultListData results = co_await call;
    const auto& list = results.args.lotteryResultList;
    engine::Log::Info(list.empty() ? "lottery results: none" : "lottery results: some");
    const bool won =
        std::any_of(list.begin(), list.end(), [](const auto& result) { return result.winnerFlg; });
    // The view may have gone during the await, so the reference is resolved only now, and a null
    // one ends the work.
    LotteryResultListView* view = View.Get();
    if (!view)
        co_return;
    if (!won) {
        view->ShowNoWin();
        co_return;
    }
    view->ShowPanel();
    view->CreateObj(results);
}

}  // namespace LotteryResultList
