#pragma once
// The primary pointer (left mouse button or first touch): pressed this frame, held,
// released this frame, and its position in screen pixels with the origin bottom-left.
// These are the world's view of the pointer: a press the interface took (a control, a
// blocker, a scene fade) is not seen here, from its press to its release.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Wheel: the mouse wheel turned with the pointer at `position`, by `wheel` notches
// (positive away from the player).
enum class PointerAction { Down, Move, Up, Wheel };

struct PointerEvent {
    PointerAction action;
    Vector2 position;  // screen pixels, origin bottom-left
    float wheel = 0;
};

class Input {
  public:
    // Only `button` 0, the primary pointer, exists; any other reads as never pressed and
    // is logged as an error the first time each query asks for it.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();

    // The platform layer (or the script runner) reports pointer activity; it takes effect
    // in the next frame's input phase, in order.
    static void Post(PointerEvent event);
    // Input phase: applies what was posted and returns it for the event system.
    static std::vector<PointerEvent> BeginFrame();
    // The event system took the current press for the interface.
    static void TakePress();
    static void Reset();
};

}  // namespace engine
