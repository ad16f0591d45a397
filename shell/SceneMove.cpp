/*
 * Each click clears the app-wide flag and asks the fade service to move to the layout's scene. The
 * object must carry a Button, and without a fade service no move happens.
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
                fade->LoadScene(sceneName_, FadeManager::kSceneFade);
        })
        .AddTo(*this);
}

void SceneMove::Fields(engine::FieldList<SceneMove>& fields) {
    fields.Add("_SceneName", &SceneMove::sceneName_);
}

}  // namespace Lib
