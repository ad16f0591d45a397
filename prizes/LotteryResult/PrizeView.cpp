/*
 * Opens an entry dialog under BackGroungPanel when the button of one lottery result is tapped. The
 * setup callback hands this result's fields to the dialog's EntryView, so they must be filled in
 * before the first tap.
 */
#include "prizes/LotteryResult/PrizeView.h"

#include "api/Commons/Api/ReceiveEntryApi.h"
#include "engine/core/LayoutLoader.h"
#include "prizes/LotteryResult/EntryView.h"

namespace LotteryResult {

void PrizeView::Start() {
    PrizeItemButton = GetComponent<engine::Button>();
    PrizeItemButton->OnClickAsObservable().Subscribe([this] { CreateApplyDialog(); }).AddTo(*this);
}

void PrizeView::CreateApplyDialog() {
    auto prefab = engine::LayoutLoader::LoadPrefab("Prefabs/EntryDialog");
    engine::LayoutLoader::InstantiateWith(
        *prefab, BackGroungPanel.Get(), [this](engine::GameObject& dialog) {
            auto* entry = dialog.GetComponent<EntryView>();
            if (!entry) {
                // A copy that already has an EntryView gets no ReceiveEntryApi here; the two are
                // added together.
                entry = &dialog.AddComponent<EntryView>();
                dialog.AddComponent<Commons::Api::ReceiveEntryApi>();
            }
            entry->PrizeId = PrizeId;
            entry->PrizeName = PrizeName;
            entry->WinnerFlg = WinnerFlg;
            entry->EntryFlg = EntryFlg;
            entry->PreferFlg = PreferFlg;
        });
}

}  // namespace LotteryResult
