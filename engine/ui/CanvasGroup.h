#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

// Opacity for an object and all its children, and whether the subtree takes touches.
class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;

    static void Fields(FieldList<CanvasGroup>& fields);
};

}  // namespace engine
