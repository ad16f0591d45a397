/*
 * Keeps a value within its bounds and converts between it and a place along the rectangle. A
 * pointer position goes through SetValueFromCanvasX to SetValue, which notifies on change;
 * LateUpdate places the handle and fill from the stored value. Both directions allow for the same
 * handle width.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

namespace engine {

void Slider::SetValue(float value) {
    // Ordering the bounds first meets std::clamp's precondition even when minValue is above
    // maxValue.
    float clamped = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (clamped == value_)
        return;
    value_ = clamped;
    changed_.OnNext(value_);
}

float Slider::HandleWidth() const {
    const GameObject* handle = gameObject().FindChild("Handle");
    return handle && handle->HasRect() ? handle->WorldRect().width : 0.0f;
}

void Slider::LateUpdate() {
    if (maxValue == minValue)
        return;
    const float t = Clamp01((value_ - minValue) / (maxValue - minValue));
    // Half a handle in from either end, so a full slider keeps its knob inside the frame.
    const float inset = (0.5f - t) * HandleWidth();
    if (GameObject* handle = gameObject().FindChild("Handle")) {
        RectLayout& layout = handle->EditLayout();
        layout.anchorMin.x = layout.anchorMax.x = t;
        // For a handle 20 wide this is 10 at t = 0, 0 at the middle and -10 at t = 1.
        layout.anchoredPosition.x = inset;
    }
    if (GameObject* fill = gameObject().FindChild("Fill")) {
        RectLayout& layout = fill->EditLayout();
        layout.anchorMin.x = 0;
        layout.anchorMax.x = t;
        layout.pivot.x = 0;
        layout.anchoredPosition.x = 0;
        layout.sizeDelta.x = inset;
    }
}

void Slider::SetValueFromCanvasX(float x) {
    const Rect r = gameObject().WorldRect();
    const float handle = HandleWidth();
    const float travel = r.width - handle;
    if (travel <= 0)
        return;
    // With r.x 0, width 220 and a handle of 20, x = 60 gives (60 - 10) / 200 = 0.25.
    const float t = Clamp01((x - r.x - handle / 2) / travel);
    SetValue(Lerp(minValue, maxValue, t));
}

}  // namespace engine
