/*
 * Turns a swipe into a coin's slide and settles what it hits. Update records the press, collects
 * pointer positions while it is held and passes the release to Launch, which sets the speed; the
 * same frame then moves the coin and slows it. A trigger contact adds or takes a point by JpnFlg.
 * Both that contact and leaving the view clear the manager's list and destroy the coin.
 */
#include "games/Coin.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "games/CoinManager.h"
#include "shell/AudioManager.h"

void Coin::Start() {
    Panel = engine::Ref(engine::Engine::Current().Find("Panel"));
    Effect = engine::LayoutLoader::LoadPrefab("Prefabs/Heavy 1  -  White");
    Effect2 = engine::LayoutLoader::LoadPrefab("Prefabs/Bite  -  Red");
}

void Coin::Update() {
    const engine::Time& time = engine::Engine::Current().GetTime();
    const engine::Vector2 pointer = engine::Input::MousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        startPos = pointer;
        pressSeen_ = true;
        samples_.clear();
    }
    if (pressSeen_ && (engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonUp(0))) {
        std::erase_if(samples_, [&](const Sample& s) { return s.time < time.time - kFlickWindow; });
        // The release frame adds its sample too, so samples_ is not empty when Launch reads its
        // front.
        samples_.push_back({time.time, pointer});
    }
    if (engine::Input::GetMouseButtonUp(0) && std::exchange(pressSeen_, false))
        Launch(pointer, time.time);
    // Along the coin's own axes, gliding to a stop at the same pace at any frame rate.
    engine::GameObject& coin = gameObject();
    coin.SetPosition(
        coin.Position() +
        engine::RotateZ(engine::Vector3(x_speed, y_speed) * time.deltaTime, coin.Rotation()));
    // Two frames of 1/60 s multiply to the same factor as one of 1/30 s, about 0.94.
    const float keep = std::exp(-time.deltaTime / kGlideSeconds);
    x_speed *= keep;
    y_speed *= keep;
    // Exponential decay never reaches zero by itself, so the coin is stopped here; from 400 that
    // takes about 2.6 seconds.
    if (std::hypot(x_speed, y_speed) < kRestSpeed)
        x_speed = y_speed = 0;
}

// The direction is the whole swipe's; the speed is that of its last part, from the oldest
// position still in the window (or the press) to the release.
void Coin::Launch(engine::Vector2 release, double now) {
    const engine::Vector2 swipe = release - startPos;
    engine::Camera* camera = engine::Camera::Main();
    if (swipe.Length() < kTapPixels || !camera)
        return;
    const Sample& from = samples_.front();
    // After a frame longer than kFlickWindow the release's own sample is the only one left, a span
    // of 0. The frame time then keeps the divisor above zero, and the distance of 0 ends up as
    // kMinSpeed.
    const float seconds = std::max(static_cast<float>(now - from.time),
                                   engine::Engine::Current().GetTime().deltaTime);
    const auto toWorld = [&](engine::Vector2 screen) {
        return camera->ScreenToWorldPoint(engine::Vector3(screen)).xy();
    };
    const float flickSpeed = (toWorld(release) - toWorld(from.position)).Length() / seconds;
    const engine::Vector2 direction = swipe * (1 / swipe.Length());
    // A flick of 100 gives 150, raised to 200; one of 200 gives 300; one of 300 gives 450, cut to
    // 400.
    const float speed = std::clamp(flickSpeed * kFlickGain, kMinSpeed, kMaxSpeed);
    x_speed = direction.x * speed;
    y_speed = direction.y * speed;
}

void Coin::OnTriggerEnter2D(engine::Component& /*other*/) {
    CoinManager* coins = CoinManager::Instance();
    AudioManager* audio = AudioManager::Instance();
    if (coins)
        coins->DeleteList();
    const engine::Prefab* effect = nullptr;
    if (JpnFlg) {
        if (coins)
            coins->UpdatePoint(1, true);
        if (audio)
            audio->PlaySE("coin04");
        effect = Effect.get();
    } else {
        if (audio)
            audio->PlaySE("kick1");
        if (engine::Device::CanVibrate()) {
            engine::Device::Vibrate();
        } else {
            engine::Log::Info("この端末は振動に対応していません");
        }
        if (coins)
            coins->UpdatePoint(1, false);
        effect = Effect2.get();
    }
    if (effect) {
        engine::GameObject& hit = engine::LayoutLoader::Instantiate(*effect, Panel.Get());
        hit.SetPosition(gameObject().Position());
    }
    engine::Destroy(gameObject());
}

void Coin::OnBecameInvisible() {
    engine::Destroy(gameObject());
    if (CoinManager* coins = CoinManager::Instance())
        coins->DeleteList();
}
