#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"

namespace Lib {

// Opens (or, while open, closes) the ranking panel and fetches the ranking on every tap.
class RankingButton : public engine::Component {
  public:
    engine::Ref<engine::Button> Button;

    void Start() override;
    static void Fields(engine::FieldList<RankingButton>& fields);
};

}  // namespace Lib
