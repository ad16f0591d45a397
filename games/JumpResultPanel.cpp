/*
 * Polls the course every frame and, once the game has ended and the delay has passed, fills in the
 * panel a single time and fades it in. After that only the best distance is rewritten, frame by
 * frame.
 */
#include "games/JumpResultPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/ui/UiTweens.h"
#include "games/ObstacleManager.h"
#include "shell/store/PrefKeys.h"

void JumpResultPanel::Update() {
    if (shown_) {
        ShowBest();
        return;
    }
    const ObstacleManager* course = ObstacleManager::Instance();
    if (!course || !course->GetEndFlg())
        return;
    sinceEnd_ += engine::Engine::Current().GetTime().deltaTime;
    // SetPoint must have been called by now, because the two reported values are read once, here,
    // and are zero until then.
    if (sinceEnd_ >= delay)
        Show(course->ReportedPoint(), course->ReportedCoins());
}

void JumpResultPanel::Show(int point, int coins) {
    shown_ = true;
    point_ = point;
    DistanceText->text = std::to_string(point);
    CoinText->text = std::to_string(coins) + "枚";
    ShowBest();
    // Made transparent before it is activated, so the panel does not flash up at full strength
    // ahead of the fade.
    ResultPanel->alpha = 0;
    ResultPanel->gameObject().SetActive(true);
    engine::DOFade(*ResultPanel, 1, 0.3f);
}

void JumpResultPanel::ShowBest() {
    // The larger value wins, so a new record shows before the server has replied: 40 stored and a
    // run of 52 gives 52.
    BestText->text = std::to_string(std::max(PrefKeys::Read(PrefKeys::MaxRunPoint), point_));
}

void JumpResultPanel::Fields(engine::FieldList<JumpResultPanel>& fields) {
    fields.Add("ResultPanel", &JumpResultPanel::ResultPanel)
        .Add("DistanceText", &JumpResultPanel::DistanceText)
        .Add("CoinText", &JumpResultPanel::CoinText)
        .Add("BestText", &JumpResultPanel::BestText)
        .Add("delay", &JumpResultPanel::delay);
}
