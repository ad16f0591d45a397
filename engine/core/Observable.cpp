/*
 * Builds one-shot timers; nothing is scheduled until Subscribe runs the stored function, so each
 * subscription gets a timer of its own.
 */
#include "engine/core/Observable.h"

namespace engine {

Observable<> TimerAfter(float seconds) {
    return Observable<>([seconds](std::function<void()> observer) {
        Engine::Current().ScheduleAfter(seconds, std::move(observer));
    });
}

Observable<> TimerNextFrame() {
    return Observable<>([](std::function<void()> observer) {
        Engine::Current().ScheduleNextFrame(std::move(observer));
    });
}

}  // namespace engine
