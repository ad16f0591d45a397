#pragma once

#include "engine/core/Component.h"

namespace Base {

// The start-up scene asks its fade panel to fade out on the first frame.
class InitScene : public engine::Component {
  public:
    void Start() override;
};

}  // namespace Base
