/*
 * Ties the slip as a timed move driven by elapsed_, which is negative until Tie sets it to zero
 * and so lets Update run. Each frame works out the slip's scale, place and tilt from the eased
 * time, not from the frame before, so no error builds up.
 */
#include "games/TieSlip.h"

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/BackButton.h"
#include "shell/AudioManager.h"

namespace Result {

void TieSlip::Fields(engine::FieldList<TieSlip>& fields) {
    fields.Add("slip", &TieSlip::slip)
        .Add("advice", &TieSlip::advice)
        .Add("knotAt", &TieSlip::knotAt)
        .Add("foldedScale", &TieSlip::foldedScale)
        .Method("Tie", &TieSlip::Tie);
}

void TieSlip::Tie() {
    engine::GameObject* paper = slip.Get();
    if (Tying() || !paper)
        return;
    elapsed_ = 0;
    from_ = paper->Layout().anchoredPosition;
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlaySE("musubi", 0);
    if (engine::Text* words = advice.Get())
        words->text = "結びました。\nきっと良い方へ向かいますよ";
    if (auto* button = GetComponent<engine::Button>())
        button->interactable = false;
}

void TieSlip::Update() {
    engine::GameObject* paper = slip.Get();
    if (!Tying() || !paper)
        return;
    elapsed_ += engine::Engine::Current().GetTime().deltaTime;
    const float u =
        engine::Evaluate(engine::Ease::InOutCubic, engine::Clamp01(elapsed_ / kFoldSeconds));
    // Folded lengthwise first, then carried up to the rope.
    const float fold = engine::Clamp01(u * 2);
    // At u = 0.5 the fold is already complete: with the default scale the width is 0.09 while the
    // height is 1 - 0.68 * 0.5 = 0.66.
    paper->SetLocalScale({1 + (foldedScale.x - 1) * fold, 1 + (foldedScale.y - 1) * u, 1});
    paper->EditLayout().anchoredPosition = from_ + (knotAt - from_) * u;
    paper->SetLocalRotation(6 * u);
    // The finished pose holds from 0.9 seconds until now; the flag keeps later frames from asking
    // for the move again.
    if (!sentHome_ && elapsed_ >= kHomeAfter) {
        sentHome_ = true;
        if (engine::GameObject* back = engine::Engine::Current().Find("BackButton")) {
            if (auto* home = back->GetComponent<BackButton>())
                home->MoveScene();
        }
    }
}

}  // namespace Result
