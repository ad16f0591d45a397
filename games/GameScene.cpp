#include "games/GameScene.h"

#include "api/Commons/Api/ExchangeVoucherApi.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "fortune/FortuneCollection.h"
#include "fortune/Miko.h"
#include "fortune/OmikujiData.h"
#include "games/ExchangeOutbox.h"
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

    const std::string last = PrefKeys::Read(PrefKeys::LastScene);
    if (last == SceneNames::LoginScene) {
        PrefKeys::Write(PrefKeys::LastScene, SceneNames::GameScene);
        engine::Prefs::Save();
        if (AudioManager* audio = AudioManager::Instance())
            audio->PlaySE("n27", 0);
        if (Chara::Miko* miko = Chara::Miko::Instance())
            miko->StartMotion();
    } else if (last == SceneNames::ResultScene) {
        AddDrawnFortune();
    }
    SendWaitingCoins();
}

// Coins whose exchange failed go at every arrival, not only with a run that collects more.
void GameScene::SendWaitingCoins() {
    auto* hub = GetComponent<Commons::Api::ExchangeVoucherApi>();
    if (!hub)
        hub = &gameObject().AddComponent<Commons::Api::ExchangeVoucherApi>();
    ExchangeOutbox::SendWaiting(*hub).Forget();
}

// Back from a result: the fortune joins the collection. A marker left by an earlier run
// has no fortune of this run behind it, and adds nothing.
void GameScene::AddDrawnFortune() {
    engine::Log::Info("前のページはResultSceneでした");
    if (Base::OmikujiData::GetId() == 0)
        return;
    FortuneCollection::Add(Base::OmikujiData::GetId(), Base::OmikujiData::getDescription());
}

}  // namespace Game
