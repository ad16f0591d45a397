#include "engine/core/Observable.h"

namespace engine {

bool Subscription::Active() const {
    return state_->Alive();
}

void Subscription::Dispose() {
    state_->disposed = true;
}

Subscription& Subscription::AddTo(SharedOwned& owner) {
    state_->owned = true;
    state_->owner = owner.weak_from_this();
    return *this;
}

Observable<> TimerAfter(float seconds) {
    return Observable<>([seconds](std::function<void()> observer) {
        Engine::Current().ScheduleAfter(seconds, std::move(observer));
    });
}

}  // namespace engine
