/*
 * Raises the fade panel's isFadeOut flag once, when the scene starts.
 */
#include "shell/InitScene.h"

#include "shell/FadePanelManager.h"

namespace Base {

void InitScene::Start() {
    FadePanelManager::Instance()->isFadeOut = true;
}

}  // namespace Base
