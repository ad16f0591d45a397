#pragma once
// Draws a laid-out text into a new surface the size of its box: ARGB8888 with straight
// alpha, antialiased, transparent where there is no ink. The UI makes a texture of it once
// and keeps it until the text changes.

#include <optional>

#include "engine/text/Surface.h"
#include "engine/text/TextLayout.h"

namespace engine {

// A copy of the glyphs drawn under the text, offset by (dx, dy) pixels.
struct TextShadow {
    TextColor color{0, 0, 0, 160};
    int dx = 2;
    int dy = 2;
};

struct TextRenderOptions {
    std::optional<TextShadow> shadow;
};

// Throws std::runtime_error if SDL cannot make a surface or SDL_ttf cannot draw a run.
SurfacePtr RenderText(const TextLayoutResult& layout, const TextRenderOptions& options = {});

}  // namespace engine
