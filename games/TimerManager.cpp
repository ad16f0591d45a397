/*
 * Runs one play of the coin game as a chain of phases switched by two flags. The start button sets
 * flg; CountDown clears it and, after a short delay, sets start_flg; Play then drains EndTime
 * until EndPlay stops the clock and shows the score. After another delay AfterPlay chooses by that
 * score between the ad request and the retry panel.
 */
#include "games/TimerManager.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/core/Observable.h"
#include "fortune/RewardAdScript.h"
#include "games/CoinManager.h"
#include "games/RetryButton.h"
#include "shell/AudioManager.h"
#include "shell/DialogManager.h"

namespace {

constexpr float kShortPlay = 10;
constexpr float kLongPlay = 20;
constexpr float kStartThrottle = 2;
constexpr float kStartDelay = 0.6f;
constexpr float kEndDelay = 0.8f;
constexpr int kAdPoints = 10;

const char* const kInstructions =
    "10ポイント獲得で\nおみくじを引くチャンス！\n\nスワイプして<color=red>お金だけ</color>を\n"
    "賽銭箱に入れよう！";
const char* const kRemaining = "残り時間:";

// 10 reads "10", 12.5 "12.5": the fewest decimals that read back as the same float (for
// the timer's seconds what to_chars writes, which the web build's standard library lacks
// for floating point).
std::string ShortestDecimal(float value) {
    // Room for the largest float at nine decimals: a sign, 39 digits, the point and nine more make
    // 50, plus the terminator.
    char digits[64];
    for (int decimals = 0; decimals <= 9; ++decimals) {
        std::snprintf(digits, sizeof digits, "%.*f", decimals, static_cast<double>(value));
        if (std::strtof(digits, nullptr) == value)
            return digits;
    }
    // Reached by values too small for nine decimals, such as 1e-12, which would print as zero.
    // Nine significant digits are enough to restore any finite float.
    std::snprintf(digits, sizeof digits, "%.9g", static_cast<double>(value));
    return digits;
}

}  // namespace

void TimerManager::Awake() {
    // The flag is read once, here, so changing it later does not alter the length of this play.
    EndTime = ad_flg ? kLongPlay : kShortPlay;
    if (engine::Text* line = TimeText.Get())
        line->text = kRemaining + ShortestDecimal(EndTime);
}

void TimerManager::Start() {
    text->text = kInstructions;
    button_start->OnClickAsObservable()
        .ThrottleFirst(kStartThrottle)
        .Subscribe([this] {
            // From the next Update on, this lets the countdown run. The button is then destroyed,
            // so the same scene cannot start a second countdown over the first.
            flg = true;
            if (engine::Button* button = button_start.Get())
                engine::Destroy(button->gameObject());
            if (engine::GameObject* home = HomeButton.Get())
                home->SetActive(false);
        })
        .AddTo(*this);
}

void TimerManager::Update() {
    const float deltaTime = engine::Engine::Current().GetTime().deltaTime;
    if (flg)
        CountDown(deltaTime);
    if (start_flg)
        Play(deltaTime);
}

void TimerManager::CountDown(float deltaTime) {
    totalTime -= deltaTime;
    // Truncation makes the default 4 read 3, 2, 1 for about a second each. At 1 or below, "Start!"
    // replaces the digit within the same call.
    seconds = static_cast<int>(totalTime);
    text->text = std::to_string(seconds);
    if (totalTime > 1)
        return;
    // Cleared before the delay begins; otherwise each frame of the wait would schedule another
    // start.
    flg = false;
    text->text = "Start!";
    engine::TimerAfter(kStartDelay)
        .Subscribe([this] {
            TimerPanel->SetActive(false);
            start_flg = true;
        })
        .AddTo(*this);
}

void TimerManager::Play(float deltaTime) {
    // Tested before the subtraction, so the frame that crosses zero still draws its line, where
    // -0.01 truncates to 0, and the play ends on the following frame.
    if (EndTime <= 0) {
        EndPlay();
        return;
    }
    EndSeconds = static_cast<int>(EndTime - deltaTime);
    EndTime -= deltaTime;
    TimeText->text = kRemaining + std::to_string(EndSeconds);
}

std::string TimerManager::SummaryText(int points) {
    if (points >= kAdPoints)
        return std::to_string(points) + "ポイント獲得！\nおみくじを引くチャンス！";
    // With 7 points this says 3 more are needed; the branch above keeps the difference from
    // reaching zero or below.
    return std::to_string(points) + "ポイント\nあと" + std::to_string(kAdPoints - points) +
           "ポイントでチャンス！";
}

void TimerManager::EndPlay() {
    CoinManager* coins = CoinManager::Instance();
    if (coins)
        coins->DeleteCoinObject();
    // Stops Play from running again, so the closing steps and their timer happen once.
    start_flg = false;
    text->text = "終わり！";
    if (engine::Text* summary = Summary.Get()) {
        summary->text = SummaryText(coins ? coins->GetPoint() : 0);
        summary->gameObject().SetActive(true);
    }
    TimerPanel->SetActive(true);
    engine::TimerAfter(kEndDelay).Subscribe([this] { AfterPlay(); }).AddTo(*this);
}

void TimerManager::AfterPlay() {
    CoinManager* coins = CoinManager::Instance();
    // The score is read afresh after the delay, not carried over from EndPlay, so the choice
    // follows whatever the count is by now.
    if (coins && coins->GetPoint() >= kAdPoints) {
        AdShow();
        if (engine::GameObject* home = HomeButton.Get())
            home->SetActive(true);
        return;
    }
    Manager::DialogManager* dialogs = Manager::DialogManager::Instance();
    if (!dialogs)
        return;
    // The result moves into the panel, above the veil that dims the scene.
    engine::GameObject* panel = dialogs->RetryiPanel.Get();
    if (RetryButton* retry = panel ? panel->GetComponent<RetryButton>() : nullptr) {
        // Filled in before the switch below, so the panel already has its text. Without a panel or
        // its RetryButton, the summary stays where it is and the switch is still made.
        retry->ShowResult(SummaryText(coins ? coins->GetPoint() : 0));
        if (engine::Text* summary = Summary.Get())
            summary->gameObject().SetActive(false);
    }
    dialogs->SwitchRetryPanel();
}

// In every build: the chance the instructions promise is the ad, then the extra draw.
void TimerManager::AdShow() {
    AudioManager* audio = AudioManager::Instance();
    // Paused before the request, so the music is already quiet if an ad opens.
    if (audio)
        audio->PauseBGM();
    RewardAdScript* ads = RewardAdScript::Instance();
    // A missing ad script counts as no ad shown, which leads to the same resume as a refused
    // request.
    const bool shown = ads && ads->ShowAd();
    // No ad to show, so no ad's closing will bring the music back.
    if (!shown && audio)
        audio->UnPauseBGM();
}

// The countdown length can be set from the layout, but the play length cannot: Awake takes it from
// the constants.
void TimerManager::Fields(engine::FieldList<TimerManager>& fields) {
    fields.Add("text", &TimerManager::text)
        .Add("TimeText", &TimerManager::TimeText)
        .Add("TimerPanel", &TimerManager::TimerPanel)
        .Add("button_start", &TimerManager::button_start)
        .Add("HomeButton", &TimerManager::HomeButton)
        .Add("Summary", &TimerManager::Summary)
        .Add("totalTime", &TimerManager::totalTime);
}
