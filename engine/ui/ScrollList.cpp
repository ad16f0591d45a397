#include "engine/ui/ScrollList.h"

#include <algorithm>

namespace engine {

float ScrollList::MaxOffset() const {
    return std::max(0.0f, contentHeight_ - gameObject().WorldRect().height);
}

void ScrollList::ScrollTo(float offset) {
    offset_ = std::clamp(offset, 0.0f, MaxOffset());
    if (GameObject* list = content.Get())
        list->EditLayout().anchoredPosition.y = offset_;
}

void ScrollList::LateUpdate() {
    contentHeight_ = Arrange();
    // A shorter list (rebuilt, or rows gone) pulls the content back within its ends.
    ScrollTo(offset_);
}

float ScrollList::Arrange() {
    GameObject* list = content.Get();
    if (!list)
        return 0;
    float y = paddingTop;
    bool first = true;
    for (const auto& row : list->Children()) {
        // Rows replaced in this frame make room for their successors at once.
        if (!row->ActiveSelf() || row->DestroyQueued())
            continue;
        if (!first)
            y += spacing;
        first = false;
        RectLayout& layout = row->EditLayout();
        const float height = layout.sizeDelta.y;
        layout.anchorMin.y = layout.anchorMax.y = 1;
        layout.anchoredPosition.y = -(y + (1 - layout.pivot.y) * height);
        y += height;
    }
    const float height = y + paddingBottom;
    RectLayout& frame = list->EditLayout();
    frame.anchorMin = {0, 1};
    frame.anchorMax = {1, 1};
    frame.pivot = {0.5f, 1};
    frame.anchoredPosition.x = 0;
    frame.sizeDelta = {0, height};
    return height;
}

}  // namespace engine
