#include "engine/core/Screen.h"

namespace engine {
namespace {
struct ScreenState {
    // Until the display reports, the screen is the reference canvas at one pixel per unit.
    int width = static_cast<int>(Screen::kReferenceCanvas.x);
    int height = static_cast<int>(Screen::kReferenceCanvas.y);
    Rect safeArea{0, 0, Screen::kReferenceCanvas.x, Screen::kReferenceCanvas.y};
};
ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}
Rect Screen::SafeArea() {
    return State().safeArea;
}
void Screen::Set(int width, int height, Rect safeArea) {
    State() = {width, height, safeArea};
}

}  // namespace engine
