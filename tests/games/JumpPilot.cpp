/*
 * Plays the jump game from its live scene objects, one headless frame per loop pass. Fly checks
 * for a crash, then for its goals, then asks Aim for a height and either taps or just steps. Tap
 * steps a frame itself, so either branch advances the game once. The cat is looked up at
 * construction, so a pilot belongs to the scene loaded at that moment.
 */
#include "tests/games/JumpPilot.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/graphics/SpriteRenderer.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/Cat.h"

namespace {

Cat& CatIn(GameApp& app) {
    engine::GameObject* object = app.GetEngine().Find("CharaObject");
    Cat* cat = object ? object->GetComponent<Cat>() : nullptr;
    if (!cat)
        throw std::logic_error("no cat in the scene");
    return *cat;
}

}  // namespace

JumpPilot::JumpPilot(GameApp& app) : app_(app), cat_(CatIn(app)) {}

void JumpPilot::Tap(int times) {
    const engine::Vector2 at{270, 480};
    for (int i = 0; i < times; ++i) {
        engine::Input::Post({engine::PointerAction::Down, at});
        engine::Input::Post({engine::PointerAction::Up, at});
    }
    app_.StepHeadless();
}

// A jump lifts the cat about one unit from where it is, so the cat flies between its aim
// and a unit above.
float JumpPilot::Aim(bool forCoins) const {
    const float catX = cat_.gameObject().Position().x;
    engine::GameObject* course = app_.GetEngine().Find("obstacles_");
    float nearest = std::numeric_limits<float>::max();
    float aim = 0.3f;  // the middle of the screen until a gap comes
    for (const auto& line : course->Children()) {
        const float x = line->Position().x;
        // A line up to 0.6 behind the cat still counts, so the aim holds until the cat has cleared
        // that gap.
        if (!line->CompareTag(Cat::kPointTag) || x < catX - 0.6f || x >= nearest)
            continue;
        nearest = x;
        // The line's top is the upper pillar's lower edge; the gap below it is 3.6 high.
        const float top =
            line->Position().y + line->GetComponent<engine::SpriteRenderer>()->Size().y / 2;
        // The flight then spans top - 2.3 to top - 1.3, leaving 1.3 free on both sides of the 3.6
        // gap. The coin clamp below keeps 0.3 under the lowest point and 0.35 over the highest.
        aim = top - 2.3f;
        for (const auto& coin : course->Children()) {
            const engine::Vector3 at = coin->Position();
            if (forCoins && coin->CompareTag(Cat::kCoinTag) && !coin->IsDestroyed() &&
                at.x > x - 0.5f && at.x < x + 0.5f)
                aim = std::clamp(at.y - 0.5f, top - 3.3f, top - 1.35f);
        }
    }
    return aim;
}

bool JumpPilot::Fly(int gaps, int coins, float limitSeconds) {
    const int gapGoal = cat_.RunPoint + gaps;
    const int coinGoal = cat_.CoinPoint + coins;
    auto* body = cat_.GetComponent<engine::Rigidbody2D>();
    for (float t = 0; t < limitSeconds; t += GameApp::kHeadlessFrame) {
        if (cat_.isCalledOnce)
            return false;
        if (cat_.RunPoint >= gapGoal && cat_.CoinPoint >= coinGoal)
            return true;
        const float aim = Aim(cat_.CoinPoint < coinGoal);
        // Waiting for the rise to end keeps jumps from stacking above the aim.
        if (cat_.gameObject().Position().y < aim && body->Velocity().y <= 0) {
            Tap();
        } else {
            app_.StepHeadless();
        }
    }
    return false;
}
