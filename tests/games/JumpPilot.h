#pragma once
// Flies the jump game's cat like a careful player: it taps whenever the cat sinks below
// its aim in the nearest gap ahead, towards the gap's coin while it still wants coins.

#include "app/GameApp.h"

class Cat;

class JumpPilot {
  public:
    explicit JumpPilot(GameApp& app);

    // Flies until `gaps` more score lines are passed and `coins` more coins taken; false
    // on a crash or when `limitSeconds` run out first.
    bool Fly(int gaps, int coins = 0, float limitSeconds = 60);
    // A tap anywhere on the screen, in the next frame.
    void Tap(int times = 1);

  private:
    float Aim(bool forCoins) const;

    GameApp& app_;
    Cat& cat_;
};
