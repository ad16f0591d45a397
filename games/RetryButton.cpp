/*
 * Wires the retry panel's buttons to close the panel and fade to a scene, and writes a play's
 * result above the panel's question.
 */
#include "games/RetryButton.h"

#include "engine/core/LayoutFields.h"
#include "games/TimerManager.h"
#include "shell/DialogManager.h"
#include "shell/FadeManager.h"
#include "shell/SceneNames.h"

namespace {

constexpr float kClickThrottle = 1;

void CloseAndMove(const char* scene) {
    if (Manager::DialogManager* dialogs = Manager::DialogManager::Instance())
        dialogs->SwitchRetryPanel();
    if (FadeManager* fade = FadeManager::Instance())
        fade->LoadScene(scene, FadeManager::kSceneFade);
}

}  // namespace

void RetryButton::Start() {
    retry_button->ThrottledClicks(kClickThrottle)
        .Subscribe([] {
            // The flag is static and outlives the scene, so it is reset by hand before the new
            // game loads.
            TimerManager::ad_flg = false;
            CloseAndMove(SceneNames::NewGameScene);
        })
        .AddTo(*this);
    return_button->ThrottledClicks(kClickThrottle)
        .Subscribe([] { CloseAndMove(SceneNames::GameScene); })
        .AddTo(*this);
}

void RetryButton::ShowResult(const std::string& summary) {
    engine::Text* line = RetryText.Get();
    if (!line)
        return;
    // The question is kept on the first call. Later calls build on it, so a second result replaces
    // the first instead of stacking above it.
    if (question_.empty())
        question_ = line->text;
    line->text = summary + "\n" + question_;
}

void RetryButton::Fields(engine::FieldList<RetryButton>& fields) {
    fields.Add("retry_button", &RetryButton::retry_button)
        .Add("return_button", &RetryButton::return_button)
        .Add("RetryText", &RetryButton::RetryText);
}
