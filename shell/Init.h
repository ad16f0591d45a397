#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace Base {

// Start-up: frame rate and the version label.
class Init : public engine::Component {
  public:
    engine::Ref<engine::GameObject> VersionText;

    void Awake() override;
    static void Fields(engine::FieldList<Init>& fields);
};

}  // namespace Base
