#pragma once

#include <memory>
#include <vector>

#include "api/Commons/Api/RankingApi.h"
#include "api/Contract/RankingData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/LayoutLoader.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "shell/SingletonComponent.h"

namespace Script::Manager {

// The ranking panel's contents: the top list and the player's own entries of one fetch,
// shown one tab at a time. The panel itself is the dialog hub's.
class RankingManager : public SingletonComponent<RankingManager> {
  public:
    using Rankings = std::vector<Contract::RankingData::Ranking>;

    engine::Ref<Commons::Api::RankingApi> _rankingApi;
    engine::Ref<engine::Button> _top10RankingButton;
    engine::Ref<engine::Button> _myRankingButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _infoButton;
    engine::Ref<engine::GameObject> _content;
    std::shared_ptr<engine::Prefab> _rankingImageTemplate;
    std::shared_ptr<engine::Prefab> _rankingTextTemplate;
    Rankings _topRanking;
    Rankings _userRanking;
    engine::Ref<engine::Image> _top10TabImage, _myRankTabImage;
    engine::SpriteRef _activeImage, _unActiveTabImage;
    engine::SpriteRef _top1, _top2, _top3;

    void Awake() override;

    // Fetches both lists and shows the top tab; the request runs on after it returns.
    void ApiExecute();
    void OpenTop10Ranking();
    void OpenMyRanking();
    void OpenInfo();

    static void Fields(engine::FieldList<RankingManager>& fields);

  private:
    engine::Task<void> Fetch();
    void CreateRows(const Rankings& rankings);
    void DestoryContents();
    void ShowTab(const Rankings& rankings, bool top);
};

}  // namespace Script::Manager
