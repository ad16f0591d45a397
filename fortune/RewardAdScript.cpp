#include "fortune/RewardAdScript.h"

#include <exception>

#include "engine/core/Log.h"
#include "fortune/FortuneMasterData.h"
#include "fortune/PendingFortune.h"
#include "fortune/RewardAdInitializer.h"
#include "shell/AudioManager.h"
#include "shell/DialogManager.h"
#include "shell/FadeManager.h"
#include "shell/SceneNames.h"

namespace {

// The extra draw: a fortune of the master data, like the day's, off the daily count.
void DrawAndReveal() {
    Game::Fortune fortune;
    try {
        fortune = Game::FortuneMasterData::Pick();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("the coin game's draw is not available: ") + e.what());
        return;
    }
    Game::PendingFortune::Draw(fortune.id, fortune.grade, fortune.description, 0);
    if (FadeManager* fades = FadeManager::Instance())
        fades->LoadScene(SceneNames::OmikujiScene, FadeManager::kSceneFade);
}

}  // namespace

bool RewardAdScript::ShowAd() {
    RewardAdInitializer* ads = RewardAdInitializer::Instance();
    if (!ads)
        return false;
    ads->SetErrorHandler([] {
        // A failed ad has no closing event to bring the music back.
        if (AudioManager* audio = AudioManager::Instance())
            audio->UnPauseBGM();
        if (auto* dialogs = Manager::DialogManager::Instance())
            dialogs->ShowErrorDiaLog(RewardAdInitializer::kAdErrorText, true);
    });
    return ads->ShowAd([] { DrawAndReveal(); });
}
