#pragma once
// What the player sees after the crash: the distance, the coins of this run and the best
// distance, with the buttons to play again and to go home (their scene moves come with
// the layout). It fades in a moment after the crash, once the cat has fallen a little.

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class JumpResultPanel : public engine::Component {
  public:
    engine::Ref<engine::CanvasGroup> ResultPanel;
    engine::Ref<engine::Text> DistanceText;
    engine::Ref<engine::Text> CoinText;
    engine::Ref<engine::Text> BestText;
    float delay = 1.0f;  // seconds from the crash

    void Update() override;

    static void Fields(engine::FieldList<JumpResultPanel>& fields);

  private:
    void Show(int point, int coins);
    // The server's answer to the record may come after the panel opened.
    void ShowBest();

    float sinceEnd_ = 0;
    bool shown_ = false;
    int point_ = 0;
};
