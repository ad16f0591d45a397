/*
 * Keeps one process-wide pointer state between the platform's posts and the queries. Posted events
 * wait in a queue until BeginFrame folds them into the flags, which then hold until its next call.
 * TakePress leaves those flags alone and only masks them from the button queries, so a taken press
 * is still tracked to its Up.
 */
#include "engine/input/Input.h"

#include <set>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct PointerState {
    bool held = false, down = false, up = false;
    bool taken = false;  // by the interface, until the next press
    Vector2 position;
    std::vector<PointerEvent> posted;
    std::set<std::string> wrongAsks;  // each logged once: a poll asks every frame
};

PointerState& State() {
    static PointerState state;
    return state;
}

// A phone has no second button: asking for one is a mistake in the caller, not a press.
bool IsPointer(int button, const char* query) {
    if (button == 0)
        return true;
    const std::string ask = std::string("Input::") + query + "(" + std::to_string(button) + ")";
    if (State().wrongAsks.insert(ask).second)
        Log::Error(ask + ": only button 0, the primary pointer, exists; it reads as never pressed");
    return false;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return IsPointer(button, "GetMouseButtonDown") && State().down && !State().taken;
}
bool Input::GetMouseButton(int button) {
    return IsPointer(button, "GetMouseButton") && State().held && !State().taken;
}
bool Input::GetMouseButtonUp(int button) {
    return IsPointer(button, "GetMouseButtonUp") && State().up && !State().taken;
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
    // Swapping empties the queue as it is read, so an event is applied in one frame only.
    events.swap(state.posted);
    for (const PointerEvent& e : events) {
        state.position = e.position;
        // A Down while already held changes no flag, nor does an Up with nothing held. A Down and
        // its Up in one batch leave down and up both true and held false, so a quick tap still
        // shows for that frame.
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
