#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace Lib {

// Closes the full-terms page it is added to, by the button of the page's first child.
class TermClose : public engine::Component {
  public:
    engine::Ref<engine::Button> TermCloseButton;

    void Start() override;
};

}  // namespace Lib
