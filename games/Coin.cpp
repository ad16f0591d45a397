/*
 * Moves one coin by the player's swipe and settles what it hits. Press and release give a vector
 * that becomes the speed, which is added to the position in each frame and then reduced. A hit or
 * leaving the view clears the CoinManager's list and destroys the coin; the empty list is what
 * lets the manager make the next one.
 */
#include "games/Coin.h"

#include <utility>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "games/CoinManager.h"
#include "shell/AudioManager.h"

void Coin::Start() {
    Panel = engine::Ref(engine::Engine::Current().Find("Panel"));
    Effect = engine::LayoutLoader::LoadPrefab("Prefabs/Heavy 1  -  White");
    Effect2 = engine::LayoutLoader::LoadPrefab("Prefabs/Bite  -  Red");
}

void Coin::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        startPos = engine::Input::MousePosition();
        pressSeen_ = true;
    }
    // The press is cleared as it is read, and only on a release, so one press gives at most one
    // fling.
    if (engine::Input::GetMouseButtonUp(0) && std::exchange(pressSeen_, false)) {
        const engine::Vector2 swipe = engine::Input::MousePosition() - startPos;
        // A swipe of 500 pixels starts at 500 / 250 = 2 units per frame; with 0.98 kept each time,
        // the coin travels about 2 / 0.02 = 100 units in all.
        x_speed = swipe.x / kSwipeDivisor;
        y_speed = swipe.y / kSwipeDivisor;
    }
    // Along the coin's own axes, per frame.
    engine::GameObject& coin = gameObject();
    coin.SetPosition(coin.Position() +
                     engine::RotateZ(engine::Vector3(x_speed, y_speed), coin.Rotation()));
    x_speed *= kDecay;
    y_speed *= kDecay;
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
        // A coin that is not money costs a point instead of earning one.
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
        // The effect hangs under the panel, not under the coin, so it outlives the coin destroyed
        // below.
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
