#include "games/GameScene.h"

#include "api/Commons/Api/ExchangeVoucherApi.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "fortune/Miko.h"
#include "fortune/OmikujiData.h"
#include "fortune/PendingFortune.h"
#include "games/ExchangeOutbox.h"
#include "games/ResultScene.h"
#include "shell/AudioManager.h"
#include "shell/SceneNames.h"
#include "shell/store/PrefKeys.h"

namespace Game {

void GameScene::Start() {
    std::string first = PrefKeys::Read(PrefKeys::FirstFlg);
    engine::Log::Info(first);
    const bool firstVisit = first.empty();
    if (firstVisit) {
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
        // A new player is met for the first time; only a returning one is welcomed back.
        if (AudioManager* audio = AudioManager::Instance())
            audio->PlaySE(firstVisit ? "hajimete" : "n27", 0);
        if (Chara::Miko* miko = Chara::Miko::Instance())
            miko->StartMotion();
    } else if (last == SceneNames::ResultScene) {
        engine::Log::Info("前のページはResultSceneでした");
        // Used once: a later draw left before its slip must not pass for a shown one.
        PrefKeys::Write(PrefKeys::LastScene, SceneNames::GameScene);
        engine::Prefs::Save();
        if (Result::ResultScene::BandOf(Base::OmikujiData::getGrade()) ==
            Result::GradeBand::Celebrated) {
            if (Chara::Miko* miko = Chara::Miko::Instance())
                miko->Delight();
        }
    }
    // The fortune whose slip was shown joins the collection, back from its result just now
    // or after the app closed on it.
    PendingFortune::FileIfShown();
    SendWaitingCoins();
}

// Coins whose exchange failed go at every arrival, not only with a run that collects more.
void GameScene::SendWaitingCoins() {
    auto* hub = GetComponent<Commons::Api::ExchangeVoucherApi>();
    if (!hub)
        hub = &gameObject().AddComponent<Commons::Api::ExchangeVoucherApi>();
    ExchangeOutbox::SendWaiting(*hub).Forget();
}

}  // namespace Game
