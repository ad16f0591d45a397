#pragma once

#include "api/Commons/Api/LotteryResultListApi.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Task.h"
#include "prizes/LotteryResultList/LotteryResultListController.h"

namespace LotteryResultList {

// The lottery results: asked for when the screen is created and again after a claim; the
// panel opens only when the player has won something, and then lists every result. The
// no-win note shows only once the server has said so.
class LotteryResultListView : public engine::Component {
  public:
    engine::Ref<Commons::Api::LotteryResultListApi> LotteryResultApi;
    LotteryResultListController Controller;
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::GameObject> BackGroungPanel;  // where receipt dialogs open
    engine::Ref<engine::GameObject> NoWinText;

    void Awake() override;
    void ShowPanel();
    void ShowNoWin();
    // Asks the server again, so the list shows what it answers now.
    engine::Task<void> Load();
    // Reloads the results on the screen, if it is shown.
    static engine::Task<void> ReloadShown();
    // One entry per result of the reply.
    void CreateObj(const Contract::LotteryResultListData& data);

    static void Fields(engine::FieldList<LotteryResultListView>& fields);
};

}  // namespace LotteryResultList
