/*
 * Opens the application dialog for one prize when its button is tapped. The prize's fields are
 * handed over inside the InstantiateWith callback, because ApplyView reads the name and price in
 * its Awake. If the dialog has a CanvasGroup, it fades in over 0.3 seconds; otherwise it appears
 * at once.
 */
#include "prizes/Prize/PrizeView.h"

#include "engine/core/LayoutLoader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "prizes/Prize/ApplyView.h"

namespace Prize {

void PrizeView::Start() {
    PrizeItemButton = GetComponent<engine::Button>();
    PrizeItemButton->OnClickAsObservable().Subscribe([this] { CreateApplyDialog(); }).AddTo(*this);
}

void PrizeView::CreateApplyDialog() {
    auto prefab = engine::LayoutLoader::LoadPrefab("Prefabs/ApplyDialog");
    engine::GameObject& dialog = engine::LayoutLoader::InstantiateWith(
        *prefab, BackGroungPanel.Get(), [this](engine::GameObject& copy) {
            // An ApplyView already on the copy is reused, so that a second one does not handle the
            // same buttons.
            auto* apply = copy.GetComponent<ApplyView>();
            if (!apply)
                apply = &copy.AddComponent<ApplyView>();
            apply->PrizeId = PrizeId;
            apply->PrizeName = PrizeName;
            apply->Unit = Unit;
            apply->PrizePrice = PrizePrice;
            apply->Deadline = Deadline;
            // Clear from the start, then faded in.
            if (auto* group = copy.GetComponent<engine::CanvasGroup>())
                group->alpha = 0;
        });
    if (auto* group = dialog.GetComponent<engine::CanvasGroup>())
        engine::DOFade(*group, 1, 0.3f);
}

}  // namespace Prize
