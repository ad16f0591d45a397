#pragma once

#include "api/Commons/Api/LotteryResultListApi.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Task.h"
#include "prizes/LotteryResultList/LotteryResultListController.h"

namespace LotteryResultList {

// The lottery results: asked for once, when the screen is created; the panel opens only
// when the player has won something, and then lists every result.
class LotteryResultListView : public engine::Component {
  public:
    engine::Ref<Commons::Api::LotteryResultListApi> LotteryResultApi;
    LotteryResultListController Controller;
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::GameObject> BackGroungPanel;  // where receipt dialogs open

    void Awake() override;
    void ShowPanel();
    // One entry per result of the reply.
    void CreateObj(const Contract::LotteryResultListData& data);

    static void Fields(engine::FieldList<LotteryResultListView>& fields);

  private:
    engine::Task<void> Load();
};

}  // namespace LotteryResultList
