#pragma once

#include "api/Commons/Api/NewsApi.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace News {

class NewsView;

// Runs the news call and hands its answer to the view.
class NewsController {
  public:
    // Touches no member after it suspends, so the view that owns it may go meanwhile.
    // Fails with a plain error (the call has told the player) and then builds nothing.
    engine::Task<void> Execute(engine::Ref<Commons::Api::NewsApi> api,
                               engine::Ref<NewsView> newsView);
};

}  // namespace News
