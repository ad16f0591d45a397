#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A full-screen rectangle drawn over everything else (scene fades), while visible.
class ScreenOverlay : public Component {
  public:
    Color color = Color::Black();
    bool visible = false;
    int sortingOrder = 0;
};

}  // namespace engine
