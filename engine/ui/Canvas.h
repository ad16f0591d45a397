#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

// The root of a user-interface tree, drawn over the world in sorting order. Its
// layout rectangle is the whole reference canvas (540x960), scaled to the screen.
class Canvas : public Component {
  public:
    int sortingOrder = 0;

    void Awake() override;
    static void Fields(FieldList<Canvas>& fields);
};

}  // namespace engine
