#pragma once

#include "engine/core/Task.h"

namespace Top {

// The draw button's controller. The draw itself starts elsewhere; this completes at once.
class TopController {
  public:
    engine::Task<void> Execute();
};

}  // namespace Top
