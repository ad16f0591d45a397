/*
 * Fetches two rankings in one call and shows one at a time as rows under two tabs. ApiExecute
 * starts Fetch, which empties the list, waits for the reply, stores both rankings and opens the
 * top-10 tab. Tab taps redraw from the stored lists through ShowTab without asking the server
 * again.
 */
#include "ranking/RankingManager.h"

#include <string>

#include "engine/core/LayoutFields.h"
#include "engine/core/Log.h"
#include "engine/ui/ChildText.h"
#include "engine/ui/UiFields.h"
#include "shell/DialogManager.h"

namespace Script::Manager {

void RankingManager::Awake() {
    // Fetch uses this reference without a test, so Awake must have run before ApiExecute is
    // called.
    _rankingApi = GetComponent<Commons::Api::RankingApi>();
    _top10RankingButton->OnClickAsObservable()
        .Subscribe([this] { OpenTop10Ranking(); })
        .AddTo(*this);
    _myRankingButton->OnClickAsObservable().Subscribe([this] { OpenMyRanking(); }).AddTo(*this);
    _closeButton->OnClickAsObservable()
        .Subscribe([] {
            if (auto* dialogs = ::Manager::DialogManager::Instance())
                dialogs->CloseRankingPanel();
        })
        .AddTo(*this);
    _infoButton->OnClickAsObservable().Subscribe([this] { OpenInfo(); }).AddTo(*this);
}

void RankingManager::ApiExecute() {
    Fetch().Forget();
}

engine::Task<void> RankingManager::Fetch() {
    // Emptied before the wait, so old rows are not on show while the new ranking loads.
    DestoryContents();
    std::exception_ptr failure;
    try {
        auto call = _rankingApi->Execute();
        co_await call;
    } catch (...) {
        failure = std::current_exception();
    }
    // The call has told the player; the list stays empty and the last lists are kept.
    if (failure) {
        engine::Log::Info("ranking not loaded: " + engine::ErrorMessage(failure));
        co_return;
    }
    // The manager may be destroyed during the wait; then neither the lists nor the tabs are
    // touched.
    if (IsDestroyed())
        co_return;
    _topRanking = _rankingApi->GetTop10Data();
    _userRanking = _rankingApi->MyRankData();
    // A fetch ends on the top-10 tab, even if the player had the other one open.
    OpenTop10Ranking();
}

void RankingManager::OpenTop10Ranking() {
    ShowTab(_topRanking, true);
}

void RankingManager::OpenMyRanking() {
    ShowTab(_userRanking, false);
}

// Clearing before CreateRows keeps repeated taps, or two fetches that overlap, from stacking rows.
// The two tab images always swap as a pair, so one is active and the other is not.
void RankingManager::ShowTab(const Rankings& rankings, bool top) {
    DestoryContents();
    _top10TabImage->sprite = top ? _activeImage : _unActiveTabImage;
    _myRankTabImage->sprite = top ? _unActiveTabImage : _activeImage;
    engine::Log::Info("ランキング生成");
    CreateRows(rankings);
}

void RankingManager::OpenInfo() {
    auto* dialogs = ::Manager::DialogManager::Instance();
    if (!dialogs)
        return;
    // The text is set before the dialog is switched, so it does not open with an earlier message.
    dialogs->SetInfoDialogText("ランキングの更新は\n下記の時間帯に行われます\n10:00\n13:00\n20:00");
    dialogs->SwitchInfoDialog();
}

// The row type follows the entry's rank and not its place in the list, so a list that starts at
// rank 57 has text rows only, and two entries sharing rank 1 both get the first badge.
void RankingManager::CreateRows(const Rankings& rankings) {
    const engine::SpriteRef* badges[] = {&_top1, &_top2, &_top3};
    for (const auto& entry : rankings) {
        engine::Log::Info(std::to_string(entry.rank));
        // This range also guards the array index below: rank 2 reads badges[1], which is _top2,
        // while rank 0 or 4 takes the text row.
        const bool badge = entry.rank >= 1 && entry.rank <= 3;
        engine::GameObject& row = engine::LayoutLoader::Instantiate(
            badge ? *_rankingImageTemplate : *_rankingTextTemplate, _content.Get());
        if (badge) {
            // The badge template must hold an Image under this name; a row without it stops the
            // list with an error that gives its path.
            engine::GameObject* mark = row.FindChild("RankImage");
            engine::Image* image = mark ? mark->GetComponent<engine::Image>() : nullptr;
            if (!image)
                throw std::runtime_error("'" + row.Path() + "' has no image 'RankImage'");
            image->sprite = *badges[entry.rank - 1];
        } else {
            engine::ChildText(row, "RankText").text = std::to_string(entry.rank);
        }
        engine::ChildText(row, "UserNameText").text = entry.name;
        engine::ChildText(row, "PointText").text = "きょり:" + std::to_string(entry.record);
    }
}

void RankingManager::DestoryContents() {
    for (const auto& row : _content->Children())
        engine::Destroy(*row);
}

// These strings are the names a layout uses for the fields, so renaming a member leaves its string
// unchanged.
void RankingManager::Fields(engine::FieldList<RankingManager>& fields) {
    fields.Add("_top10RankingButton", &RankingManager::_top10RankingButton)
        .Add("_myRankingButton", &RankingManager::_myRankingButton)
        .Add("_closeButton", &RankingManager::_closeButton)
        .Add("_infoButton", &RankingManager::_infoButton)
        .Add("_content", &RankingManager::_content)
        .Add("_rankingImageTemplate", &RankingManager::_rankingImageTemplate)
        .Add("_rankingTextTemplate", &RankingManager::_rankingTextTemplate)
        .Add("_top10TabImage", &RankingManager::_top10TabImage)
        .Add("_myRankTabImage", &RankingManager::_myRankTabImage)
        .Add("_activeImage", &RankingManager::_activeImage)
        .Add("_unActiveTabImage", &RankingManager::_unActiveTabImage)
        .Add("_top1", &RankingManager::_top1)
        .Add("_top2", &RankingManager::_top2)
        .Add("_top3", &RankingManager::_top3);
}

}  // namespace Script::Manager
