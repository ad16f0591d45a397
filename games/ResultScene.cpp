/*
 * Fills the result slip from the draw held in OmikujiData and then marks it as shown. Start finds
 * the labels by object name, ShowLuckyFields adds what the fortune data knows by id, and
 * DressForBand switches objects on or off by grade band. An object the scene lacks is skipped.
 * GameScene uses BandOf too, so a change of bands also changes the greeting at home.
 */
#include "games/ResultScene.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "fortune/FortuneMasterData.h"
#include "fortune/Omikuji/StickDraw.h"
#include "fortune/OmikujiData.h"
#include "fortune/PendingFortune.h"
#include "shell/SceneNames.h"
#include "shell/store/PrefKeys.h"

namespace Result {
namespace {

// Null both when no object has the name and when the object has no Text, so callers need one test.
engine::Text* TextOf(const char* name) {
    engine::GameObject* object = engine::Engine::Current().Find(name);
    return object ? object->GetComponent<engine::Text>() : nullptr;
}

void SetText(const char* name, const std::string& text) {
    if (engine::Text* label = TextOf(name))
        label->text = text;
}

void Activate(const char* name, bool active) {
    if (engine::GameObject* object = engine::Engine::Current().Find(name))
        object->SetActive(active);
}

}  // namespace

GradeBand ResultScene::BandOf(std::string_view gradeCode) {
    // Compares the grade's word, not its code, so codes that share a word share a band.
    const std::string_view word = Base::OmikujiData::GradeText(gradeCode);
    if (word == Base::OmikujiData::DAIKICHI)
        return GradeBand::Celebrated;
    if (word == Base::OmikujiData::KYOU || word == Base::OmikujiData::DAIKYOU)
        return GradeBand::Tied;
    // Any other word ends here, so a new grade is plain until it gets a test above.
    return GradeBand::Plain;
}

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
        // With nothing won the label is emptied, so text from the layout does not stay on the
        // slip.
        points->text = won > 0 ? std::to_string(won) + "おみくじポイント獲得！" : "";
    }
    SetText("NumberText",
            Omikuji::StickDraw::Vertical(
                "第" + Omikuji::StickDraw::KanjiNumber(Base::OmikujiData::GetId()) + "番"));
    ShowLuckyFields();
    DressForBand();
    // GameScene reads this to know the player comes from the result. It has to be written before
    // MarkShown, whose save carries it.
    PrefKeys::Write(PrefKeys::LastScene, SceneNames::ResultScene);
    // Saves both: the slip is shown, so the fortune is filed even if the app closes here.
    Game::PendingFortune::MarkShown();
}

// The rest of the slip comes from the fortune data by id, so a slip drawn by the server or
// before the app restarted reads the same.
void ResultScene::ShowLuckyFields() {
    std::optional<Game::Fortune> fortune;
    try {
        fortune = Game::FortuneMasterData::Find(Game::FortuneMasterData::Load(),
                                                Base::OmikujiData::GetId());
    } catch (const Game::FortuneDataError& e) {
        engine::Log::Error(std::string("the result slip has no lucky fields: ") + e.what());
    }
    // Hides the whole row, so no lucky label shows without its value; the number, grade and
    // message set by Start stay.
    if (!fortune) {
        Activate("LuckyRow", false);
        return;
    }
    SetText("LuckyColorText", fortune->luckyColor);
    SetText("LuckyDirectionText", fortune->luckyDirection);
    SetText("LuckyItemText", fortune->luckyItem);
}

void ResultScene::DressForBand() {
    const GradeBand band = BandOf(Base::OmikujiData::getGrade());
    // Each object is set either way, so its state in the layout does not matter.
    Activate("Celebration", band == GradeBand::Celebrated);
    Activate("TieButton", band == GradeBand::Tied);
    Activate("TieAdvice", band == GradeBand::Tied);
    if (band == GradeBand::Tied) {
        // The way home moves aside for the tying and takes the tie button's width.
        if (engine::GameObject* back = engine::Engine::Current().Find("BackButton")) {
            // Other bands leave the rectangle as the layout has it.
            engine::RectLayout& rect = back->EditLayout();
            rect.anchoredPosition.x = -120;
            rect.sizeDelta.x = 220;
        }
    }
}

}  // namespace Result
