#pragma once

#include "engine/core/Component.h"

namespace Game {

// The home scene's arrival: the first-visit flag, straight after a login the greeting,
// back from a fortune result the collection, and coins still waiting for their exchange.
class GameScene : public engine::Component {
  public:
    void Start() override;

  private:
    void AddDrawnFortune();
    void SendWaitingCoins();
};

}  // namespace Game
