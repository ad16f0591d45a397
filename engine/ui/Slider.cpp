#include "engine/ui/Slider.h"

#include <algorithm>

namespace engine {

void Slider::SetValue(float value) {
    float clamped = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (clamped == value_)
        return;
    value_ = clamped;
    changed_.OnNext(value_);
}

void Slider::LateUpdate() {
    GameObject* handle = gameObject().FindChild("Handle");
    if (!handle || maxValue == minValue)
        return;
    float t = Clamp01((value_ - minValue) / (maxValue - minValue));
    RectLayout& layout = handle->EditLayout();
    layout.anchorMin.x = layout.anchorMax.x = t;
}

void Slider::SetValueFromCanvasX(float x) {
    Rect r = gameObject().WorldRect();
    if (r.width <= 0)
        return;
    float t = Clamp01((x - r.x) / r.width);
    SetValue(Lerp(minValue, maxValue, t));
}

}  // namespace engine
