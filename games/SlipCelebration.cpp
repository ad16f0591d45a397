/*
 * Builds a fixed pool of hidden sparkle images once, launches all of them together when the
 * flourish comes, and then moves them by hand each frame. Start fills the pool; Update keeps the
 * clock and calls Launch, which gives a spark its place, velocity and life. Burst sparks fly once
 * and are switched off, while drifting ones are launched again from the top when their life runs
 * out.
 */
#include "games/SlipCelebration.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "shell/AudioManager.h"

namespace Result {

void SlipCelebration::Fields(engine::FieldList<SlipCelebration>& fields) {
    fields.Add("grade", &SlipCelebration::grade).Add("burstFrom", &SlipCelebration::burstFrom);
}

void SlipCelebration::Start() {
    for (int i = 0; i < kBurst + kDrift; ++i) {
        std::shared_ptr<engine::GameObject> object = engine::GameObject::Create("Spark");
        object->SetParent(&gameObject(), false);
        engine::RectLayout& rect = object->EditLayout();
        rect.sizeDelta = {26, 26};
        auto& image = object->AddComponent<engine::Image>();
        image.sprite = {"Image/sparkle"};
        image.raycastTarget = false;
        object->SetActive(false);
        // The first 28 are burst sparks and the last 14 drift. The flag is set only here, and
        // Update relies on it to choose between relaunching and switching off.
        sparks_.push_back({engine::Ref(object.get()), {}, 0, 0, i >= kBurst});
    }
}

// A burst spark leaves the seal in any direction; a drifting one falls from above
// the screen somewhere across it.
void SlipCelebration::Launch(Spark& spark, bool burst) {
    engine::GameObject* object = spark.object.Get();
    if (!object)
        return;
    const engine::Rect area = gameObject().WorldRect();
    engine::RectLayout& rect = object->EditLayout();
    if (burst) {
        const float angle = engine::Random::Range(0.0f, 360.0f) * engine::kDegToRad;
        const float speed = engine::Random::Range(180.0f, 420.0f);
        // The extra 120 upward lifts the whole burst before the pull in Update bends it down.
        spark.velocity = {std::cos(angle) * speed, std::sin(angle) * speed + 120};
        rect.anchoredPosition = burstFrom;
        spark.life = engine::Random::Range(0.9f, 1.5f);
    } else {
        spark.velocity = {engine::Random::Range(-20.0f, 20.0f),
                          engine::Random::Range(-90.0f, -60.0f)};
        rect.anchoredPosition = {engine::Random::Range(-area.width / 2, area.width / 2),
                                 area.height / 2 + 20};
        // The speed is drawn from -90 to -60, so this never divides by zero. An area 900 high at
        // -75 gives 12 seconds, just enough to fall the area's full height.
        spark.life = area.height / -spark.velocity.y;
    }
    const float size = engine::Random::Range(14.0f, 30.0f);
    rect.sizeDelta = {size, size};
    spark.age = 0;
    object->SetActive(true);
}

void SlipCelebration::Update() {
    const float dt = engine::Engine::Current().GetTime().deltaTime;
    elapsed_ += dt;
    if (!flourished_ && elapsed_ >= kFlourishAt) {
        flourished_ = true;
        for (Spark& spark : sparks_)
            Launch(spark, !spark.drifting);
        if (engine::GameObject* word = grade.Get())
            engine::DOPunchScale(*word, {0.35f, 0.35f, 0}, 0.6f, 6);
        if (AudioManager* audio = AudioManager::Instance())
            audio->PlaySE("kuji_celebration", 0);
    }
    for (Spark& spark : sparks_) {
        engine::GameObject* object = spark.object.Get();
        // Before the flourish the whole pool is inactive, so this loop moves nothing; afterwards
        // it passes over spent burst sparks.
        if (!object || !object->ActiveSelf())
            continue;
        spark.age += dt;
        if (spark.age >= spark.life) {
            if (spark.drifting)
                Launch(spark, false);
            else
                object->SetActive(false);
            continue;
        }
        // Only burst sparks are pulled down. A drifting one must keep its speed, because its life
        // was worked out from it.
        if (!spark.drifting)
            spark.velocity.y -= 360 * dt;
        engine::RectLayout& rect = object->EditLayout();
        rect.anchoredPosition = rect.anchoredPosition + spark.velocity * dt;
        object->SetLocalRotation(object->LocalRotation() + 120 * dt);
        if (auto* image = object->GetComponent<engine::Image>()) {
            // Full strength until the last 0.4 seconds: with 0.1 left the alpha is 0.25.
            const float fade = engine::Clamp01((spark.life - spark.age) / 0.4f);
            image->color = engine::Color{1, 0.9f, 0.55f, fade};
        }
    }
}

}  // namespace Result
