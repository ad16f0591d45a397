#include "engine/render/BusySpinner.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine::render {

void BusySpinner::Start() {
    if (!spinning_)
        phase_ = 0;
    spinning_ = true;
}

void BusySpinner::Stop() {
    spinning_ = false;
}

void BusySpinner::Update(float dt) {
    if (!spinning_)
        return;
    phase_ = std::fmod(phase_ + dt * kTurnsPerSecond, 1.0f);
}

int BusySpinner::HeadBar() const {
    return static_cast<int>(phase_ * kBars) % kBars;
}

void BusySpinner::Draw(Painter& painter) const {
    if (!spinning_)
        return;
    const Size canvas = painter.CanvasSize();
    // Sized from the canvas width so it looks the same on every screen density.
    const float radius = static_cast<float>(canvas.w) * 0.05f;
    const float barLength = radius * 0.55f;
    const float barWidth = radius * 0.22f;
    const float cx = static_cast<float>(canvas.w) / 2;
    const float cy = static_cast<float>(canvas.h) / 2;
    const int head = HeadBar();
    for (int i = 0; i < kBars; ++i) {
        // Bar 0 at the top, going clockwise; angles are counter-clockwise from +x.
        const float degrees = 90.0f - 360.0f * static_cast<float>(i) / kBars;
        const float radians = degrees * kDegToRad;
        const float distance = radius - barLength / 2;
        const float x = cx + std::cos(radians) * distance;
        const float y = cy + std::sin(radians) * distance;
        // The head is opaque; bars behind it fade out like a tail.
        const int behind = (head - i + kBars) % kBars;
        Color bar = color;
        bar.a *= 1.0f - 0.8f * static_cast<float>(behind) / kBars;
        painter.FillRect({x - barLength / 2, y - barWidth / 2, barLength, barWidth}, bar, degrees);
    }
}

}  // namespace engine::render
