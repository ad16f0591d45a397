#pragma once

#include "engine/core/Component.h"

namespace Game {

// The home scene's arrival: the first-visit flag and, straight after a login, the greeting.
class GameScene : public engine::Component {
  public:
    void Start() override;
};

}  // namespace Game
