#pragma once

#include "engine/core/Component.h"

namespace Other {

// The held points (lottery and omikuji), written into its own text whenever it is enabled.
class LotteryChusenPointText : public engine::Component {
  public:
    void OnEnable() override;
};

}  // namespace Other
