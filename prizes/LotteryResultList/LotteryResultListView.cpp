/*
 * Shows the player's lottery results, one entry for each result in the reply. Awake starts Load,
 * which hands the view to the Controller; that calls back either ShowNoWin, or ShowPanel followed
 * by CreateObj. ReloadShown takes the same path again for the view on the screen, and EntryView
 * uses it after an accepted claim.
 */
#include "prizes/LotteryResultList/LotteryResultListView.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/core/LayoutLoader.h"
#include "engine/core/Log.h"
#include "engine/ui/ChildText.h"
#include "prizes/LotteryResult/PrizeView.h"

namespace LotteryResultList {

void LotteryResultListView::Awake() {
    LotteryResultApi = GetComponent<Commons::Api::LotteryResultListApi>();
    Load().Forget();
}

// Awake forgets this task, so a failure is caught and logged here and does not reach the caller.
// After the await only the local failure is used, which lets the view go meanwhile.
engine::Task<void> LotteryResultListView::Load() {
    std::exception_ptr failure;
    try {
        auto load = Controller.Execute(LotteryResultApi, engine::Ref(this));
        co_await load;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        engine::Log::Info("lottery results not loaded: " + engine::ErrorMessage(failure));
}

// Static, so a caller needs no view of its own. With no current engine or no view found it
// finishes without a request.
engine::Task<void> LotteryResultListView::ReloadShown() {
    if (!engine::Engine::HasCurrent())
        co_return;
    if (auto* shown = engine::Engine::Current().FindObjectOfType<LotteryResultListView>()) {
        auto load = shown->Load();
        co_await load;
    }
}

void LotteryResultListView::ShowPanel() {
    Panel->SetActive(true);
    // The note is optional in the layout, whereas Panel is used without a test and must be set.
    if (NoWinText)
        NoWinText->SetActive(false);
}

void LotteryResultListView::ShowNoWin() {
    Panel->SetActive(false);
    if (NoWinText)
        NoWinText->SetActive(true);
}

// Lists wins and losses alike: with three results and one win, three entries appear, one marked 当選
// and two marked 落選.
void LotteryResultListView::CreateObj(const Contract::LotteryResultListData& data) {
    engine::Log::Info("----------");
    // A reload replaces the entries of the last answer.
    for (const auto& entry : Content->Children())
        engine::Destroy(*entry);
    auto prefab = engine::LayoutLoader::LoadPrefab("Prefabs/EntryButton");
    for (const auto& result : data.args.lotteryResultList) {
        engine::Log::Info(std::to_string(result.prizeId));
        engine::LayoutLoader::InstantiateWith(
            *prefab, Content.Get(), [&](engine::GameObject& entry) {
                engine::ChildText(entry, 0).text = result.prizeName;
                engine::ChildText(entry, 1).text = result.entryFlg ? "申請済み" : "未申請";
                // Which of the listed prizes were won: the claim label alone does not say.
                engine::ChildText(entry, "WinMark").text = result.winnerFlg ? "当選" : "落選";
                // A prefab without the component gets one added, so the fields below have a place
                // to go either way.
                auto* view = entry.GetComponent<LotteryResult::PrizeView>();
                if (!view)
                    view = &entry.AddComponent<LotteryResult::PrizeView>();
                // The entry carries its own copy of the result, since data belongs to the caller
                // and the entry outlives this call.
                view->PrizeId = result.prizeId;
                view->PrizeName = result.prizeName;
                view->WinnerFlg = result.winnerFlg;
                view->EntryFlg = result.entryFlg;
                view->PreferFlg = result.preferFlg;
                view->BackGroungPanel = BackGroungPanel;
            });
        engine::Log::Info(result.prizeName);
    }
}

void LotteryResultListView::Fields(engine::FieldList<LotteryResultListView>& fields) {
    fields.Add("Panel", &LotteryResultListView::Panel)
        .Add("Content", &LotteryResultListView::Content)
        .Add("BackGroungPanel", &LotteryResultListView::BackGroungPanel)
        .Add("NoWinText", &LotteryResultListView::NoWinText);
}

}  // namespace LotteryResultList
