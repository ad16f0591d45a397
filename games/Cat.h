#pragma once
// The player's figure in the jump game: a body under gravity that jumps on every tap,
// counts the score lines it passes and the coins it touches, and ends the game at its
// first contact with anything else.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"

class ObstacleManager;

class Cat : public engine::Component {
  public:
    // The tags the cat tells apart; any other trigger is an obstacle.
    static constexpr const char* kPointTag = "Point";
    static constexpr const char* kCoinTag = "Coin";

    engine::Ref<::ObstacleManager> ObstacleManager;
    bool inputJump_ = false;
    engine::Ref<engine::Rigidbody2D> rb_;
    const int velocityJump_ = 200;
    int RunPoint = 0;
    int CoinPoint = 0;
    engine::Ref<engine::Text> text2;
    std::shared_ptr<const engine::AudioClip> audioCoin;
    std::shared_ptr<const engine::AudioClip> audioJump;
    engine::Ref<engine::AudioSourceComponent> audioSource;
    bool isCalledOnce = false;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Component& otherCollider) override;

    static void Fields(engine::FieldList<Cat>& fields);

  private:
    void Play(const std::shared_ptr<const engine::AudioClip>& clip);
};
