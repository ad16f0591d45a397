#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/LayoutLoader.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

// One coin of the coin game: a swipe anywhere flings it, it slides to a stop, and it scores
// when it lands in the offertory box's trigger.
class Coin : public engine::Component {
  public:
    // The swipe's pixels per unit of movement in the first frame.
    static constexpr float kSwipeDivisor = 250;
    // What is left of the movement after each frame.
    static constexpr float kDecay = 0.98f;

    std::string CoinName;
    int Point = 0;
    bool JpnFlg = false;  // a money coin
    float x_speed = 0, y_speed = 0;
    engine::Vector2 startPos;                 // where the last press began, in screen pixels
    std::shared_ptr<engine::Prefab> Effect;   // hit effect of a money coin
    std::shared_ptr<engine::Prefab> Effect2;  // hit effect of anything else
    engine::Ref<engine::GameObject> Panel;

    void SetCoinName(std::string name) { CoinName = std::move(name); }
    void SetPoint(int point) { Point = point; }
    void SetJpnFlg(bool jpn_flg) { JpnFlg = jpn_flg; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Component& other) override;
    void OnBecameInvisible() override;

  private:
    // Whether this coin saw the press of the current swipe: a release whose press came
    // while the coin before it was still out flings nothing.
    bool pressSeen_ = false;
};
