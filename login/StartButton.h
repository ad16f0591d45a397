#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace Login {

// Title screen controls bound in the layout: the start sound and closing the error dialog.
class StartButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Particle;

    void Button();
    void DiaLogClose();
    static void Fields(engine::FieldList<StartButton>& fields);
};

}  // namespace Login
