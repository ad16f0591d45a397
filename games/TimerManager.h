#pragma once

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/SceneMove.h"
#include "shell/SingletonComponent.h"

// The coin game's clock: the instructions, the countdown after the start button, the play's
// remaining time, and what follows the play.
class TimerManager : public SingletonComponent<TimerManager> {
  public:
    // The long play (20 s); one value for the whole app, owned by the shell's scene button,
    // which clears it before every move.
    static inline bool& ad_flg = Lib::SceneMove::ad_flg;

    engine::Ref<engine::Text> text;  // layout: instructions, countdown, "Start!", "終わり！"
    engine::Ref<engine::Text> TimeText;          // layout: the remaining-time line
    engine::Ref<engine::GameObject> TimerPanel;  // layout
    engine::Ref<engine::Button> button_start;    // layout
    // Layout: shown under "終わり！" after a play that earned the ad request, which today
    // shows no ad, so the player always has a way on.
    engine::Ref<engine::GameObject> HomeButton;
    // Layout: the play's score and whether it earned the chance, shown from its end on.
    engine::Ref<engine::Text> Summary;
    bool flg = false;        // the countdown runs
    float totalTime = 4;     // layout: countdown seconds
    float EndTime = 0;       // play seconds left
    bool start_flg = false;  // the play runs
    int seconds = 0;
    int EndSeconds = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    bool GetStartFlg() const { return start_flg; }
    // What the end of a play of `points` tells the player.
    static std::string SummaryText(int points);
    // The request after a play of ten points or more.
    void AdShow();

    static void Fields(engine::FieldList<TimerManager>& fields);

  private:
    void CountDown(float deltaTime);
    void Play(float deltaTime);
    void EndPlay();
    void AfterPlay();
};
