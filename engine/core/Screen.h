#pragma once
// The screen the game draws on, in pixels (origin bottom-left), as the display reports it.

#include "engine/core/Math.h"

namespace engine {

class Screen {
  public:
    // The user interface is laid out on this canvas (canvas units), scaled to the screen.
    static constexpr Vector2 kReferenceCanvas{540, 960};

    static int Width();
    static int Height();
    // The part of the screen clear of notches and rounded corners.
    static Rect SafeArea();
    static void Set(int width, int height, Rect safeArea);
};

}  // namespace engine
