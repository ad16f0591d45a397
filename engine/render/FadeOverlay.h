#pragma once
// The scene-fade cover: the whole canvas in one colour at an opacity, drawn after the
// post-processing so the glow never shows through black.

#include "engine/core/Math.h"
#include "engine/render/Painter.h"

namespace engine::render {

// Opacity outside 0..1 is clamped; 0 draws nothing.
void DrawFadeOverlay(Painter& painter, Color color, float opacity);

}  // namespace engine::render
