/*
 * Fills the prize screen with one card for each prize the server lists. Awake starts Load, which
 * runs the Controller; on a reply that calls CreatePrizeItems to replace the cards, then stores
 * the server's point total. ReloadShown repeats this for the view on the screen, and its result
 * tells ApplyView whether it may judge the player's points again.
 */
#include "prizes/PrizeList/PrizeListView.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/core/LayoutLoader.h"
#include "engine/core/Log.h"
#include "engine/ui/ChildText.h"
#include "engine/ui/Image.h"
#include "prizes/Prize/PrizeView.h"

namespace PrizeList {

void PrizeListView::Awake() {
    PrizeListApi = GetComponent<Commons::Api::PrizeListApi>();
    Load().Forget();
}

// The exception becomes a bool, so callers can wait for the outcome without catching. Nothing of
// the view is touched after the await, as it may be gone by then.
engine::Task<bool> PrizeListView::Load() {
    std::exception_ptr failure;
    try {
        auto load = Controller.Execute(PrizeListApi, engine::Ref(this));
        co_await load;
    } catch (...) {
        failure = std::current_exception();
    }
    // The call has told the player; the list and the point total stay as they were.
    if (failure)
        engine::Log::Info("prizes not loaded: " + engine::ErrorMessage(failure));
    co_return !failure;
}

// With no engine or no list there is nothing to ask, and that counts as true: only a failed load
// gives false. ApplyView::Apply gives up on false and checks the points again on true.
engine::Task<bool> PrizeListView::ReloadShown() {
    if (!engine::Engine::HasCurrent())
        co_return true;
    auto* shown = engine::Engine::Current().FindObjectOfType<PrizeListView>();
    if (!shown)
        co_return true;
    auto load = shown->Load();
    co_return co_await load;
}

void PrizeListView::CreatePrizeItems(const Contract::PrizeListData& prize_data) {
    // The old cards go first, so a reload does not list a prize twice.
    for (const auto& item : PrizeListContent->Children())
        engine::Destroy(*item);
    auto prefab = engine::LayoutLoader::LoadPrefab("Prefabs/PrizeListButton");
    for (const auto& prize : prize_data.args.prizeList) {
        engine::LayoutLoader::InstantiateWith(
            *prefab, PrizeListContent.Get(), [&](engine::GameObject& item) {
                engine::ChildText(item, 0).text = prize.prizeName;
                engine::ChildText(item, 1).text = "応募口数:" + std::to_string(prize.unit);
                engine::ChildText(item, "PriceText").text =
                    std::to_string(prize.prizePrice) + "ポイント";
                // The icon is optional: a card without that child or without an Image on it keeps
                // its texts and is still filled in.
                if (engine::GameObject* icon = item.FindChild("Picture/Icon")) {
                    if (auto* image = icon->GetComponent<engine::Image>())
                        image->sprite = {IconFor(prize.prizeName)};
                }
                // Unlike the icon, this component is required, because it holds the values the
                // application dialog needs.
                auto* view = item.GetComponent<Prize::PrizeView>();
                if (!view)
                    throw std::runtime_error("'" + item.Name() + "' has no Prize.PrizeView");
                view->PrizeId = prize.prizeId;
                view->PrizeName = prize.prizeName;
                view->Unit = prize.unit;
                view->PrizePrice = prize.prizePrice;
                view->Deadline = prize.deadline;
                view->BackGroungPanel = BackGroungPanel;
            });
    }
}

// The server sends no picture, so the card shows the kind of thing the name says it is.
std::string PrizeListView::IconFor(const std::string& prizeName) {
    // Order matters, as the first word found in the name wins: a name with both バッジ and スタンド gets
    // the badge picture. Two spellings of the charm share one picture.
    const std::pair<const char*, const char*> kinds[] = {
        {"御守", "Image/prize_omamori"},     {"お守", "Image/prize_omamori"},
        {"バッジ", "Image/prize_badge"},     {"スタンド", "Image/prize_stand"},
        {"フィギュア", "Image/prize_stand"},
    };
    for (auto [word, icon] : kinds) {
        if (prizeName.find(word) != std::string::npos)
            return icon;
    }
    // A name with none of the words gets the general prize picture.
    return "Image/icon_prize";
}

void PrizeListView::Fields(engine::FieldList<PrizeListView>& fields) {
    fields.Add("PrizeListContent", &PrizeListView::PrizeListContent)
        .Add("BackGroungPanel", &PrizeListView::BackGroungPanel);
}

}  // namespace PrizeList
