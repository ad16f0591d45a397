#include "engine/render/FadeOverlay.h"

#include <algorithm>

namespace engine::render {

void DrawFadeOverlay(Painter& painter, Color color, float opacity) {
    // Fade steps may overshoot 0 or 1 by a step; the cover simply saturates.
    const float alpha = std::clamp(color.a * opacity, 0.0f, 1.0f);
    if (alpha <= 0)
        return;
    const Size canvas = painter.CanvasSize();
    color.a = alpha;
    painter.FillRect({0, 0, static_cast<float>(canvas.w), static_cast<float>(canvas.h)}, color);
}

}  // namespace engine::render
