#include "engine/input/Input.h"

namespace engine {
namespace {

struct PointerState {
    bool held = false, down = false, up = false;
    bool taken = false;  // by the interface, until the next press
    Vector2 position;
    std::vector<PointerEvent> posted;
};

PointerState& State() {
    static PointerState state;
    return state;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().down && !State().taken;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && State().held && !State().taken;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().up && !State().taken;
}
Vector2 Input::MousePosition() {
    return State().position;
}

void Input::Post(PointerEvent event) {
    State().posted.push_back(event);
}

std::vector<PointerEvent> Input::BeginFrame() {
    PointerState& state = State();
    state.down = state.up = false;
    std::vector<PointerEvent> events;
    events.swap(state.posted);
    for (const PointerEvent& e : events) {
        state.position = e.position;
        if (e.action == PointerAction::Down && !state.held) {
            state.held = state.down = true;
            state.taken = false;
        } else if (e.action == PointerAction::Up && state.held) {
            state.held = false;
            state.up = true;
        }
    }
    return events;
}

void Input::TakePress() {
    State().taken = true;
}

void Input::Reset() {
    State() = PointerState{};
}

}  // namespace engine
