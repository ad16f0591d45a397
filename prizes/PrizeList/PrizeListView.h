#pragma once

#include "api/Commons/Api/PrizeListApi.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Task.h"
#include "prizes/PrizeList/PrizeListController.h"

namespace PrizeList {

// The prize screen's list: loaded once, when the screen is created.
class PrizeListView : public engine::Component {
  public:
    engine::Ref<Commons::Api::PrizeListApi> PrizeListApi;
    PrizeListController Controller;
    engine::Ref<engine::GameObject> PrizeListContent;
    engine::Ref<engine::GameObject> BackGroungPanel;  // where application dialogs open

    void Awake() override;
    // Rebuilds the list from a prize-list reply.
    void CreatePrizeItems(const Contract::PrizeListData& prize_data);

    static void Fields(engine::FieldList<PrizeListView>& fields);

  private:
    engine::Task<void> Load();
};

}  // namespace PrizeList
