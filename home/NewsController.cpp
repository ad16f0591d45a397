#include "home/NewsController.h"

#include "home/NewsView.h"

namespace News {

engine::Task<void> NewsController::Execute(engine::Ref<Commons::Api::NewsApi> api,
                                           engine::Ref<NewsView> newsView) {
    auto call = api->Execute();
    Contract::NewsData answer = co_await call;
    // A view that left with its scene has nowhere to show the list.
    if (NewsView* view = newsView.Get())
        view->CreateNewsItems(answer);
}

}  // namespace News
