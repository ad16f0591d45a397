#pragma once
// The visible test ad of the video-ad SDK in a window: a few seconds of animation over the
// whole screen with a countdown, a skip control and, once it has run out, a close control.
// It swallows every touch meant for the game below while it plays.

#include <functional>

#include "engine/ads/VideoAdSdk.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace engine::ads {

class TestAdPlayer : public Component {
  public:
    static constexpr float kLength = 5.0f;          // seconds until the reward is earned
    static constexpr float kSkippableAfter = 2.0f;  // seconds before skip appears

    // From now on every ad the SDK shows plays in a player kept across scene loads.
    static void Install(VideoAdSdk& sdk);

    void Update() override;
    // The viewer's controls (the player's buttons; tests press them too).
    void Skip();
    void Close();

  private:
    void Build();
    void End(bool skipped);

    std::function<void(int playtime, bool skipped)> done_;
    float elapsed_ = 0;
    bool ended_ = false;
    Ref<Text> countdown_;
    Ref<GameObject> skip_, close_, ball_, screen_;
};

}  // namespace engine::ads
