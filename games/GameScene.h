#pragma once

#include "engine/core/Component.h"

namespace Game {

// The home scene's arrival: the first-visit flag, straight after a login the greeting, and
// a fortune whose slip was shown joins the collection.
class GameScene : public engine::Component {
  public:
    void Start() override;
};

}  // namespace Game
