#pragma once

#include "api/Commons/Api/NewsApi.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "home/NewsController.h"

namespace News {

// The news button: fetches the news and lists it in the dialog hub's news dialog, the
// player's own before the news for everyone.
class NewsView : public engine::Component {
  public:
    engine::Ref<engine::Button> NewsViewButton;
    engine::Ref<engine::GameObject> NewsContent;
    engine::Ref<Commons::Api::NewsApi> NewsApi;
    NewsController Controller;

    void Awake() override;
    // Rebuilds the list from the answer and toggles the news dialog.
    void CreateNewsItems(const Contract::NewsData& answer);

  private:
    engine::Task<void> Fetch();
};

}  // namespace News
