#pragma once
// The coin game's chance: a play of ten points or more asks for a rewarded ad, and one
// watched to the end draws a fortune and goes to its reveal.

#include "shell/SingletonComponent.h"

class RewardAdScript : public SingletonComponent<RewardAdScript> {
  public:
    // False when no ad could be shown: then nothing else happens.
    bool ShowAd();
};
