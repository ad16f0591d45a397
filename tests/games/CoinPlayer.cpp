/*
 * Plays one round of the coin game through pointer events, so the game under test takes the same
 * input path as with a finger. Play starts the round and repeats Frame until the timer's start
 * flag drops; Frame picks the moment and Flick posts the stroke. The timer and the coin list are
 * only read here. One seeded generator supplies the reaction, angle and length draws in that
 * order, so an added or reordered draw changes every later flick of a given seed.
 */
#include "tests/games/CoinPlayer.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "games/Coin.h"
#include "games/CoinManager.h"
#include "games/TimerManager.h"

namespace {

engine::Vector2 OnScreen(engine::Vector3 world) {
    const engine::Vector3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

// The middle of the box's slatted top, where the coins drop in.
engine::Vector2 BoxMouth(engine::Engine& engine) {
    engine::GameObject* box = engine.Find("Box");
    if (!box)
        throw std::logic_error("no offertory box in the scene");
    // The collider's offset is in the box's own units, so it is scaled to world size before being
    // added to the position.
    const engine::Vector2 offset = box->GetComponent<engine::BoxCollider2D>()->Offset();
    const engine::Vector3 scale = box->LossyScale();
    return OnScreen(box->Position() + engine::Vector3(offset.x * scale.x, offset.y * scale.y));
}

// The coin on the screen, as a reference that reads as gone once it is destroyed.
engine::Ref<engine::GameObject> CoinOnScreen() {
    auto& list = CoinManager::Instance()->CoinList;
    return list.empty() ? engine::Ref<engine::GameObject>() : list.front();
}

// Two empty references don't count as the same coin, so a destroyed coin never matches an empty
// list.
bool Same(const engine::Ref<engine::GameObject>& a, const engine::Ref<engine::GameObject>& b) {
    return a.Get() && a.Get() == b.Get();
}

}  // namespace

// Looks for 0.28 to 0.36 s, which rounds to 17 to 22 frames, and strokes 270 to 330 pixels.
CoinPlayerStyle CoinPlayerStyle::Good() {
    return {0.28f, 0.08f, 6, 300, 0.1f, 3};
}

CoinPlayerStyle CoinPlayerStyle::Casual() {
    return {0.35f, 0.2f, 9, 240, 0.25f, 8};
}

CoinPlayerStyle CoinPlayerStyle::Blind() {
    return {0.22f, 0.06f, 6, 300, 0.1f, 3, true};
}

CoinPlayer::CoinPlayer(GameApp& app, CoinPlayerStyle style, unsigned seed)
    : driver_(app), style_(style), random_(seed) {}

int CoinPlayer::Play() {
    driver_.Tap("button_start");
    TimerManager& timer = *TimerManager::Instance();
    // The limit turns a start that never comes into an exception instead of an endless wait.
    if (!driver_.Until([&] { return timer.GetStartFlg(); }, 600))
        throw std::logic_error("the coin game's play did not start");
    // Each path through Frame runs at least one frame, so the timer keeps advancing and this loop
    // can end.
    while (timer.GetStartFlg())
        Frame();
    return CoinManager::Instance()->GetPoint();
}

// Waits for a coin at rest or just made, looks at it, flicks, and waits for the flick to
// be over: the coin gone or still again.
void CoinPlayer::Frame() {
    TimerManager& timer = *TimerManager::Instance();
    const engine::Ref<engine::GameObject> coin = CoinOnScreen();
    const auto stillThere = [&] { return timer.GetStartFlg() && Same(coin, CoinOnScreen()); };
    if (!coin.Get()) {
        driver_.Frames(1);
        return;
    }
    std::uniform_real_distribution<float> extra(0, style_.reactionSpread);
    const int lookFrames =
        static_cast<int>(std::lround((style_.reactionSeconds + extra(random_)) * 60));
    // The coin can go or the play can end in the middle of the look, so both are checked before
    // each frame.
    for (int i = 0; i < lookFrames && stillThere(); ++i)
        driver_.Frames(1);
    if (!stillThere())
        return;
    Flick(*coin.Get());
    if (!stillThere())
        return;
    engine::Vector3 last = coin->Position();
    while (true) {
        driver_.Frames(1);
        if (!stillThere())
            return;
        const engine::Vector3 now = coin->Position();
        if ((now - last).Length() < 0.01f)
            return;  // stopped short: look again
        last = now;
    }
}

// Reads the coin's position and kind before any frame runs, because the coin may be destroyed
// during the stroke.
void CoinPlayer::Flick(engine::GameObject& coin) {
    const engine::Vector2 from = OnScreen(coin.Position());
    const engine::Vector2 towards = style_.blind || coin.GetComponent<Coin>()->JpnFlg
                                        ? BoxMouth(driver_.Engine()) - from
                                        : engine::Vector2(0, -1);
    std::normal_distribution<float> aim(0, style_.aimDegrees * std::numbers::pi_v<float> / 180);
    std::uniform_real_distribution<float> length(1 - style_.lengthSpread, 1 + style_.lengthSpread);
    // Only the direction to the target counts: the distance to the box drops out here, and the
    // stroke's length comes from the style.
    const float angle = std::atan2(towards.y, towards.x) + aim(random_);
    const engine::Vector2 stroke =
        engine::Vector2(std::cos(angle), std::sin(angle)) * (style_.flickPixels * length(random_));
    engine::Input::Post({engine::PointerAction::Down, from});
    driver_.Frames(1);
    for (int i = 1; i <= style_.flickFrames; ++i) {
        const engine::Vector2 at = from + stroke * (static_cast<float>(i) / style_.flickFrames);
        engine::Input::Post({engine::PointerAction::Move, at});
        // The release shares the last move's frame and point, so a stroke of 6 steps takes 7
        // frames with the press.
        if (i == style_.flickFrames)
            engine::Input::Post({engine::PointerAction::Up, at});
        driver_.Frames(1);
    }
}
