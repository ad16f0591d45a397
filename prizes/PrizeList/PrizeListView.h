#pragma once

#include <string>

#include "api/Commons/Api/PrizeListApi.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Task.h"
#include "prizes/PrizeList/PrizeListController.h"

namespace PrizeList {

// The prize screen's list: loaded when the screen is created and again whenever an
// application may have changed what the server holds.
class PrizeListView : public engine::Component {
  public:
    engine::Ref<Commons::Api::PrizeListApi> PrizeListApi;
    PrizeListController Controller;
    engine::Ref<engine::GameObject> PrizeListContent;
    engine::Ref<engine::GameObject> BackGroungPanel;  // where application dialogs open

    void Awake() override;
    // Rebuilds the list from a prize-list reply.
    void CreatePrizeItems(const Contract::PrizeListData& prize_data);
    // Asks the server again: the list and the point total become what it answers now.
    // False when it did not answer (the call has told the player).
    engine::Task<bool> Load();
    // Reloads the list on the screen, if one is shown; false as Load.
    static engine::Task<bool> ReloadShown();

    static void Fields(engine::FieldList<PrizeListView>& fields);
    // The picture of a prize card, by what its name says the prize is.
    static std::string IconFor(const std::string& prizeName);
};

}  // namespace PrizeList
