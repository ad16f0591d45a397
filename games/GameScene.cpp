#include "games/GameScene.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "shell/AudioManager.h"
#include "shell/SceneNames.h"
#include "shell/store/PrefKeys.h"

namespace Game {

void GameScene::Start() {
    std::string first = PrefKeys::Read(PrefKeys::FirstFlg);
    engine::Log::Info(first);
    if (first.empty()) {
        // Durable with the next save, like the other flags written on the way.
        PrefKeys::Write(PrefKeys::FirstFlg, "true");
        engine::Log::Info("-----マネージャー表示するで-------");
    }
    engine::Log::Info("startしたよ");
    if (engine::Device::IsDevelopmentBuild())
        engine::Log::Info("This is a debug build!");

    if (PrefKeys::Read(PrefKeys::LastScene) == SceneNames::LoginScene) {
        PrefKeys::Write(PrefKeys::LastScene, SceneNames::GameScene);
        engine::Prefs::Save();
        if (AudioManager* audio = AudioManager::Instance())
            audio->PlaySE("n27", 0);
    }
}

}  // namespace Game
