/*
 * Subscribes to the button's clicks for as long as this component lives. _SceneName is read at the
 * click, so a name set after Start still counts; without a fade manager the flag is cleared but no
 * scene loads.
 */
#include "shell/SceneMove.h"

#include "engine/core/LayoutFields.h"
#include "engine/ui/Button.h"
#include "shell/FadeManager.h"

namespace Lib {

void SceneMove::Start() {
    GetComponent<engine::Button>()
        ->OnClickAsObservable()
        .Subscribe([this] {
            ad_flg = false;
            if (FadeManager* fade = FadeManager::Instance())
                fade->LoadScene(_SceneName, FadeManager::kSceneFade);
        })
        .AddTo(*this);
}

void SceneMove::Fields(engine::FieldList<SceneMove>& fields) {
    fields.Add("_SceneName", &SceneMove::_SceneName);
}

}  // namespace Lib
