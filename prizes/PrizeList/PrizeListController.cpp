#include "prizes/PrizeList/PrizeListController.h"

#include "fortune/OmikujiData.h"
#include "prizes/LotteryChusenPointText.h"
#include "prizes/PrizeList/PrizeListView.h"

namespace PrizeList {

engine::Task<void> PrizeListController::Execute(engine::Ref<Commons::Api::PrizeListApi> api,
                                                engine::Ref<PrizeListView> view) {
    auto call = api->Execute();
    Contract::PrizeListData prizes = co_await call;
    if (PrizeListView* shown = view.Get())
        shown->CreatePrizeItems(prizes);
    // The server's figure wins over the device's copy, also on the screen.
    Base::OmikujiData::SaveData(prizes.args.omikujiPoint);
    Other::LotteryChusenPointText::RefreshShown();
}

}  // namespace PrizeList
