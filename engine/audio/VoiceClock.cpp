/*
 * Gets playing time as the time since the start minus all finished pauses, held still while a
 * pause lasts.
 */
#include "engine/audio/VoiceClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

void VoiceClock::Pause(double now) {
    if (paused_)
        return;
    paused_ = true;
    pausedAt_ = now;
}

void VoiceClock::Resume(double now) {
    if (!paused_)
        return;
    paused_ = false;
    // Started at 10, paused at 12 and resumed at 15, this adds 3, so at 16 the voice has played 3
    // seconds.
    pausedTotal_ += now - pausedAt_;
}

double VoiceClock::Elapsed(double now) const {
    double end = paused_ ? pausedAt_ : now;
    return std::max(0.0, end - start_ - pausedTotal_);
}

double VoiceClock::Position(double now) const {
    double elapsed = Elapsed(now);
    // Also keeps fmod from dividing by zero.
    if (duration_ <= 0.0)
        return 0.0;
    return loop_ ? std::fmod(elapsed, duration_) : std::min(elapsed, duration_);
}

bool VoiceClock::Ended(double now) const {
    return !loop_ && Elapsed(now) >= duration_;
}

}  // namespace engine
