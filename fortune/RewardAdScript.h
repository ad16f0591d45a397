#pragma once
// The coin game's way to ask for an ad. It shows none: the coin game's reward is settled
// elsewhere.

#include "shell/SingletonComponent.h"

class RewardAdScript : public SingletonComponent<RewardAdScript> {
  public:
    void ShowAd();
};
