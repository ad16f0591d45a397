/*
 * Runs one jump course from the first tap to the report. Awake holds the cat still, Update waits
 * for the tap, and StartCourse sets startFlg, which lets FixedUpdate spawn and scroll until
 * GameEnd sets endFlg. Spawned objects become children of obstacles_, and that list is what
 * FixedUpdate moves. SetPoint keeps the result for the panel and starts the server calls without
 * waiting for them.
 */
#include "games/ObstacleManager.h"

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiTweens.h"
#include "games/ExchangeOutbox.h"
#include "shell/store/PrefKeys.h"

void ObstacleManager::Awake() {
    engine::Engine::Current().SetTargetFrameRate(60);
    // Both call components have to sit on this object: the Execute methods use them without a
    // test.
    RecordApi = GetComponent<Commons::Api::RecordApi>();
    ExchangeVoucherApi = GetComponent<Commons::Api::ExchangeVoucherApi>();
    // The cat hangs still until the first tap.
    CharaObject->SetKinematic(true);
}

void ObstacleManager::Update() {
    if (!startFlg && engine::Input::GetMouseButtonDown(0))
        StartCourse();
}

void ObstacleManager::StartCourse() {
    if (!isCalledOnce) {
        isCalledOnce = true;
        CharaObject->SetKinematic(false);
    }
    startFlg = true;
    // The callback holds its own Ref and tests it, so it needs neither this manager nor a panel
    // that still exists when the fade ends.
    engine::Ref<engine::CanvasGroup> panel = StartPanel;
    engine::DOFade(*StartPanel, 0, 0.3f).OnComplete([panel] {
        if (panel)
            panel->gameObject().SetActive(false);
    });
}

void ObstacleManager::FixedUpdate() {
    if (!startFlg || endFlg)
        return;
    const float step = engine::Engine::Current().GetTime().fixedDeltaTime;
    timeElapsed += step;
    // The time past timeOut is dropped, not carried over: with timeOut 1.5 and a step of 0.4,
    // pairs come every 1.6. The first pair also waits a full interval.
    if (timeElapsed >= timeOut) {
        // Comes before the list is copied, so the new pair already scrolls in this step.
        SpawnPair();
        timeElapsed = 0;
    }
    // A copy: a contact callback of this step may not change the list, but a spawn may.
    const auto children = obstacles_->Children();
    for (const auto& child : children) {
        // speed_ is in units per second. The shift is turned by the child's own rotation, so a
        // child turned by half a circle would move right.
        const engine::Vector3 along =
            engine::RotateZ(engine::Vector3(-speed_ * step, 0, 0), child->Rotation());
        child->SetPosition(child->Position() + along);
    }
}

int ObstacleManager::CoinsOfPair(int pairNumber, bool developmentBuild) {
    // Pair 5 gives 1 coin, or 2 in a development build; pair 4 gives 0, or 1.
    return (pairNumber % 5 == 0 ? 1 : 0) + (developmentBuild ? 1 : 0);
}

void ObstacleManager::SpawnPair() {
    // Raised before use, so the first pair is number 1, as CoinsOfPair expects.
    ++ObstacleCount;
    // With totalInt 11.5, UInt lies between 3 and 7.5 and LInt between 8.5 and 4. The two always
    // add up to totalInt, so a tall upper obstacle meets a short lower one. A totalInt below 7
    // would turn the range round.
    const float UInt = engine::Random::Range(3.0f, totalInt - 4);
    const float LInt = totalInt - UInt;
    if (ObstacleCount % 5 == 0)
        engine::Log::Info("10の倍数です");
    for (int i = 0; i < CoinsOfPair(ObstacleCount, engine::Device::IsDevelopmentBuild()); ++i)
        CreateObjectCoin(*CoinTemplate, LInt);
    CreateObjectUppser(*obstacleUpperTemplate_, UInt);
    CreateObjectLower(*obstacleLowerTemplate_, LInt);
    CreateObjectPoint(*scoreUpLineTemplate_, LInt);
}

engine::GameObject& ObstacleManager::Create(const engine::Prefab& prefab, float height,
                                            const engine::GameObject& anchor) {
    engine::GameObject& made = engine::LayoutLoader::Instantiate(prefab);
    // Only the height changes; the width stays the template's. Without a SpriteRenderer on the
    // object itself, `height` goes unused.
    if (auto* sprite = made.GetComponent<engine::SpriteRenderer>()) {
        sprite->SetSize({sprite->Size().x, height});
        // What the player sees is what the cat touches.
        if (auto* box = made.GetComponent<engine::BoxCollider2D>())
            box->SetSize(sprite->size);
    }
    made.SetPosition(anchor.Position());
    return made;
}

engine::GameObject& ObstacleManager::Scroll(engine::GameObject& made) {
    made.SetParent(obstacles_.Get(), true);
    return made;
}

engine::GameObject& ObstacleManager::CreateObjectUppser(const engine::Prefab& prefab, float UInt) {
    return Scroll(Create(prefab, UInt, *StartPositionLower_));
}

engine::GameObject& ObstacleManager::CreateObjectLower(const engine::Prefab& prefab, float LInt) {
    return Scroll(Create(prefab, LInt, *StartPositionUpper_));
}

engine::GameObject& ObstacleManager::CreateObjectPoint(const engine::Prefab& prefab, float LInt) {
    return Scroll(Create(prefab, LInt, *Point_));
}

engine::GameObject& ObstacleManager::CreateObjectCoin(const engine::Prefab& prefab, float LInt) {
    engine::GameObject& coin = Create(prefab, LInt, *StartPositionUpper_);
    const engine::Vector3 at = coin.Position();
    // Placed from the lower obstacle's height: with LInt 6 the coin sits 5 above the anchor.
    coin.SetPosition({at.x, at.y + LInt - 1, 0});
    return Scroll(coin);
}

void ObstacleManager::SetPoint(int Point, int CoinPoint) {
    // Kept before the calls start, so the result panel need not wait for a reply.
    reportedPoint_ = Point;
    reportedCoins_ = CoinPoint;
    // Only a better run is sent: with 20 stored, 20 sends nothing and 21 does.
    if (PrefKeys::Read(PrefKeys::MaxRunPoint) < Point)
        ExecuteApi(Point).Forget();
    // A run without coins leaves waiting ones alone; they go at the next arrival in GameScene.
    if (CoinPoint >= 1)
        ExecuteExchangeApi(CoinPoint).Forget();
}

engine::Task<void> ObstacleManager::ExecuteApi(int MaxRunPoint) {
    // If the call throws, the write below is skipped and the old best stays for the next
    // comparison.
    const Contract::RecordData reply = co_await RecordApi->Execute(MaxRunPoint);
    // The server's best, so the next comparison is against it.
    PrefKeys::Write(PrefKeys::MaxRunPoint, reply.args.record);
    engine::Prefs::Save();
}

engine::Task<void> ObstacleManager::ExecuteExchangeApi(int Coin) {
    // Coins of earlier runs whose exchange failed travel with these.
    co_await ExchangeOutbox::SendWithRun(*ExchangeVoucherApi, Coin);
}

void ObstacleManager::Fields(engine::FieldList<ObstacleManager>& fields) {
    // Run state such as startFlg and ObstacleCount is left out, so it starts from the defaults in
    // the class.
    fields.Add("obstacleUpperTemplate_", &ObstacleManager::obstacleUpperTemplate_)
        .Add("obstacleLowerTemplate_", &ObstacleManager::obstacleLowerTemplate_)
        .Add("StartPanel", &ObstacleManager::StartPanel)
        .Add("CharaObject", &ObstacleManager::CharaObject)
        .Add("scoreUpLineTemplate_", &ObstacleManager::scoreUpLineTemplate_)
        .Add("totalInt", &ObstacleManager::totalInt)
        .Add("StartPositionUpper_", &ObstacleManager::StartPositionUpper_)
        .Add("StartPositionLower_", &ObstacleManager::StartPositionLower_)
        .Add("Point_", &ObstacleManager::Point_)
        .Add("obstacles_", &ObstacleManager::obstacles_)
        .Add("speed_", &ObstacleManager::speed_)
        .Add("timeOut", &ObstacleManager::timeOut)
        .Add("CoinTemplate", &ObstacleManager::CoinTemplate);
}
