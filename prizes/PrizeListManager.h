#pragma once

#include "engine/core/Component.h"

namespace Script::Manager {

// Opens the prize terms panel by itself on the first visit ever of the prize screen.
class PrizeListManager : public engine::Component {
  public:
    void Start() override;
};

}  // namespace Script::Manager
