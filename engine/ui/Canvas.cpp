/*
 * On Awake, stretches the object's rectangle over its whole parent area, replacing whatever
 * placement was set before.
 */
#include "engine/ui/Canvas.h"

namespace engine {

void Canvas::Awake() {
    RectLayout& layout = gameObject().EditLayout();
    layout.anchorMin = {0, 0};
    layout.anchorMax = {1, 1};
    layout.pivot = {0.5f, 0.5f};
    layout.anchoredPosition = {};
    layout.sizeDelta = {};
}

}  // namespace engine
