#pragma once
// The jump game's course: waits for the first tap, then spawns a pair of obstacles with a
// score line in the gap (and a coin in some gaps) every `timeOut` of physics time, scrolls
// everything under `obstacles_` to the left, and reports the finished game to the server.

#include <cstdint>
#include <memory>

#include "api/Commons/Api/ExchangeVoucherApi.h"
#include "api/Commons/Api/RecordApi.h"
#include "engine/core/LayoutLoader.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/CanvasGroup.h"
#include "shell/SingletonComponent.h"

class ObstacleManager : public SingletonComponent<ObstacleManager> {
  public:
    std::shared_ptr<engine::Prefab> obstacleUpperTemplate_;
    std::shared_ptr<engine::Prefab> obstacleLowerTemplate_;
    engine::Ref<engine::CanvasGroup> StartPanel;
    engine::Ref<engine::Rigidbody2D> CharaObject;
    std::shared_ptr<engine::Prefab> scoreUpLineTemplate_;
    float totalInt = 11.5f;
    // Named the other way round from what they carry: the lower obstacle and the coin go
    // to StartPositionUpper_, the upper obstacle to StartPositionLower_.
    engine::Ref<engine::GameObject> StartPositionUpper_;
    engine::Ref<engine::GameObject> StartPositionLower_;
    engine::Ref<engine::GameObject> Point_;
    engine::Ref<engine::GameObject> obstacles_;
    float speed_ = 0.1f;
    bool startFlg = false;
    bool endFlg = false;
    float timeOut = 1.5f;
    float timeElapsed = 0;
    std::shared_ptr<engine::Prefab> CoinTemplate;
    int ObstacleCount = 0;
    engine::Ref<Commons::Api::RecordApi> RecordApi;
    engine::Ref<Commons::Api::ExchangeVoucherApi> ExchangeVoucherApi;
    bool isCalledOnce = false;
    int RunPoint = 0;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    void SetRunPoint() { ++RunPoint; }
    bool GetEndFlg() const { return endFlg; }
    void GameEnd() { endFlg = true; }
    // Starts the record and exchange calls and returns at once.
    void SetPoint(int Point, int CoinPoint);
    engine::Task<void> ExecuteApi(int MaxRunPoint);
    engine::Task<void> ExecuteExchangeApi(int Coin);

    engine::GameObject& CreateObjectUppser(const engine::Prefab& prefab, float UInt);
    engine::GameObject& CreateObjectLower(const engine::Prefab& prefab, float LInt);
    engine::GameObject& CreateObjectPoint(const engine::Prefab& prefab, float LInt);
    engine::GameObject& CreateObjectCoin(const engine::Prefab& prefab, float LInt);

    // Coins in the gap of the pair with this number (from 1): one in every fifth pair,
    // and one more in every pair of a development build.
    static int CoinsOfPair(int pairNumber, bool developmentBuild);

    // What the last SetPoint reported (the result panel shows it).
    int ReportedPoint() const { return reportedPoint_; }
    int ReportedCoins() const { return reportedCoins_; }

    static void Fields(engine::FieldList<ObstacleManager>& fields);

  private:
    void StartCourse();
    void SpawnPair();
    // A copy of the template, drawn `height` tall, at the anchor's world position.
    engine::GameObject& Create(const engine::Prefab& prefab, float height,
                               const engine::GameObject& anchor);
    // Hands a course object to obstacles_, which scrolls it.
    engine::GameObject& Scroll(engine::GameObject& made);

    int reportedPoint_ = 0;
    int reportedCoins_ = 0;
};
