#pragma once

#include "engine/core/Component.h"

namespace Other {

// The held points (lottery and omikuji), written into its own text whenever it is enabled,
// and again when the prize screen changes the stored total under it.
class LotteryChusenPointText : public engine::Component {
  public:
    void OnEnable() override { Refresh(); }
    void Refresh();
    // Refreshes the text on the screen, if one is shown.
    static void RefreshShown();
};

}  // namespace Other
