#include "engine/tween/Playable.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace engine::detail {

void Playable::SetDelay(float seconds) {
    if (touched_)
        throw std::logic_error("tween delay set after the tween began playing");
    delay_ = std::max(0.0f, seconds);
}

void Playable::Goto(double elapsed) {
    if (IsDone())
        return;
    touched_ = true;
    try {
        Advance(elapsed);
    } catch (const std::exception& e) {
        // A getter or setter that throws ends its own tween only.
        Log::Error(std::string("tween stopped: ") + e.what());
        Kill();
    }
}

void Playable::Advance(double elapsed) {
    if (elapsed + kTimeEpsilon < delay_)
        return;
    if (state_ == State::Waiting) {
        if (!Begin()) {
            state_ = State::Killed;
            return;
        }
        state_ = State::Running;
        Invoke(onStart_, "start");
        if (state_ != State::Running)
            return;  // the start callback killed it
    }
    const double t = elapsed - delay_;
    const bool finished = t + kTimeEpsilon >= Duration();
    if (!Show(finished ? Duration() : std::max(0.0, t))) {
        state_ = State::Killed;
        return;
    }
    if (!finished || state_ != State::Running)
        return;
    state_ = State::Complete;
    Invoke(onComplete_, "completion");
}

void Playable::Invoke(const std::function<void()>& callback, const char* which) {
    if (!callback)
        return;
    // A failing callback must not take the rest of the frame's tweens with it.
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("tween ") + which + " callback failed: " + e.what());
    }
}

}  // namespace engine::detail
