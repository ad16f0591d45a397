#include "games/ResultScene.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "fortune/OmikujiData.h"
#include "fortune/PendingFortune.h"
#include "shell/SceneNames.h"
#include "shell/store/PrefKeys.h"

namespace Result {
namespace {

engine::Text* TextOf(const char* name) {
    engine::GameObject* object = engine::Engine::Current().Find(name);
    return object ? object->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void ResultScene::Start() {
    KekkaText = engine::Ref(TextOf("KekkaText"));
    GradeText = engine::Ref(TextOf("GradeText"));
    if (engine::Text* kekka = KekkaText.Get())
        kekka->text = Base::OmikujiData::getDescription() + "\n\n\n";
    if (engine::Text* grade = GradeText.Get())
        grade->text = std::string(Base::OmikujiData::GetGradeText());
    KekkaPointText = engine::Ref(TextOf("KekkaPointText"));
    if (engine::Text* points = KekkaPointText.Get()) {
        const int32_t won = Base::OmikujiData::getPoint();
        points->text = won > 0 ? std::to_string(won) + "おみくじポイント獲得！" : "";
    }
    PrefKeys::Write(PrefKeys::LastScene, SceneNames::ResultScene);
    // Saves both: the slip is shown, so the fortune is filed even if the app closes here.
    Game::PendingFortune::MarkShown();
}

}  // namespace Result
