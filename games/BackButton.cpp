/*
 * Plays the drawn fortune's sound when the scene starts and fades over to the game scene when
 * MoveScene is called.
 */
#include "games/BackButton.h"

#include <string>

#include "engine/core/LayoutFields.h"
#include "fortune/OmikujiData.h"
#include "shell/AudioManager.h"
#include "shell/FadeManager.h"
#include "shell/SceneNames.h"

namespace Result {

void BackButton::Fields(engine::FieldList<BackButton>& fields) {
    fields.Method("MoveScene", &BackButton::MoveScene);
}

void BackButton::Start() {
    // The id doubles as the sound's name, so fortune 23 plays "23"; the draw must have filled the
    // record before this scene starts.
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlaySE(std::to_string(Base::OmikujiData::GetId()), 0);
}

void BackButton::MoveScene() {
    if (AudioManager* audio = AudioManager::Instance()) {
        // Stopping first cuts off the reading without silencing the sound started next.
        audio->StopSE();
        audio->PlaySE("hyoushigi1", 0);
    }
    if (FadeManager* fades = FadeManager::Instance())
        fades->LoadScene(SceneNames::GameScene, FadeManager::kSceneFade);
}

}  // namespace Result
