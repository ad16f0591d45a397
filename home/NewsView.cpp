/*
 * Fetches the news on a tap of the button and rebuilds the list in the shared dialog. Awake
 * gathers the call component, the button and the list container; a tap runs Fetch, which passes a
 * Ref to this view to the controller, and the controller calls CreateNewsItems with the answer.
 * That call runs inside the awaited task, so an error thrown while building the list also ends in
 * Fetch's catch.
 */
#include "home/NewsView.h"

#include "engine/core/LayoutLoader.h"
#include "engine/core/Log.h"
#include "engine/ui/ChildText.h"
#include "shell/AudioManager.h"
#include "shell/DialogManager.h"

namespace News {

void NewsView::Awake() {
    NewsApi = GetComponent<Commons::Api::NewsApi>();
    NewsViewButton = GetComponent<engine::Button>();
    // Without a dialog manager NewsContent stays empty, and CreateNewsItems then throws.
    if (auto* dialogs = Manager::DialogManager::Instance())
        NewsContent = engine::Ref(dialogs->GetNewsContentObj());
    NewsViewButton->OnClickAsObservable()
        .ThrottleFirst(3.0f)
        .Subscribe([this] { Fetch().Forget(); })
        .AddTo(*this);
}

engine::Task<void> NewsView::Fetch() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopSE();
        audio->PlaySE("hyoushigi1", 0);
    }
    // The click handler forgets this task, so a failure has to end here as a log line.
    std::exception_ptr failure;
    try {
        auto fetch = Controller.Execute(NewsApi, engine::Ref(this));
        co_await fetch;
    } catch (...) {
        failure = std::current_exception();
    }
    // The call has told the player; the list and the dialog stay as they were.
    if (failure)
        engine::Log::Info("news not loaded: " + engine::ErrorMessage(failure));
}

void NewsView::CreateNewsItems(const Contract::NewsData& answer) {
    engine::GameObject* content = NewsContent.Get();
    // Checked before anything changes, so a missing container leaves the dialog untoggled.
    if (!content)
        throw std::runtime_error("news: the dialog hub has no news list container");
    // Clears the previous answer's items; otherwise a second fetch would list them twice.
    for (const auto& item : content->Children())
        engine::Destroy(*item);
    if (auto* dialogs = Manager::DialogManager::Instance()) {
        dialogs->OnDialogTouchBan();
        dialogs->SwitchNewsDialog();
    }
    auto prefab = engine::LayoutLoader::LoadPrefab("Prefabs/News");
    // The player's own news (a lottery win) first: it is the one that asks something of them.
    for (const auto* list : {&answer.args.userNewsList, &answer.args.allUserNewsList}) {
        for (const auto& news : *list) {
            engine::GameObject& item = engine::LayoutLoader::Instantiate(*prefab, content);
            // The indexes 0, 1 and 2 rely on the order of the prefab's texts: title, body,
            // creation time.
            engine::ChildText(item, 0).text = news.title;
            engine::ChildText(item, 1).text = news.text;
            engine::ChildText(item, 2).text = news.created_at;
        }
    }
}

}  // namespace News
