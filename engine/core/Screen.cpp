#include "engine/core/Screen.h"

namespace engine {
namespace {
struct ScreenState {
    int width = 540, height = 960;
    Rect safeArea{0, 0, 540, 960};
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
