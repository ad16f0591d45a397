#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayoutLoader.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

// One coin of the coin game: a swipe anywhere flings it, it slides to a stop, and it scores
// when it lands in the offertory box's trigger. It leaves at the speed of the flick's end
// (a brisk flick flies faster), within bounds: a slow drag still carries it off, a wild
// flick never outruns the box's trigger.
class Coin : public engine::Component {
  public:
    // The coin's speed for the finger's, world units a second for world units a second.
    static constexpr float kFlickGain = 1.5f;
    // World units a second: the slowest launch, and the fastest the box's trigger (17 units
    // deep with the coin) still catches at 30 frames a second.
    static constexpr float kMinSpeed = 200, kMaxSpeed = 400;
    // The flick's speed is measured over its last part.
    static constexpr float kFlickWindow = 0.08f;
    // A press and release closer than this (screen pixels) is a tap, which flings nothing.
    static constexpr float kTapPixels = 12;
    // Seconds for the glide to lose about two thirds of its speed.
    static constexpr float kGlideSeconds = 0.5f;
    // Slower than this (world units a second) the coin has come to rest.
    static constexpr float kRestSpeed = 2;

    std::string CoinName;
    int Point = 0;
    bool JpnFlg = false;                      // a money coin
    float x_speed = 0, y_speed = 0;           // world units a second, in the coin's own axes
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
    struct Sample {
        double time;
        engine::Vector2 position;  // screen pixels
    };
    void Launch(engine::Vector2 release, double now);

    // The held pointer's recent positions, for the flick's speed at its release.
    std::vector<Sample> samples_;
    // Whether this coin saw the press of the current swipe: a release whose press came
    // while the coin before it was still out flings nothing.
    bool pressSeen_ = false;
};
