#pragma once

#include "engine/core/Component.h"

namespace Game {

// The home scene's arrival: the first-visit flag, straight after a login the greeting, a
// fortune whose slip was shown joins the collection, and coins still waiting for their
// exchange go out.
class GameScene : public engine::Component {
  public:
    void Start() override;

  private:
    void SendWaitingCoins();
};

}  // namespace Game
