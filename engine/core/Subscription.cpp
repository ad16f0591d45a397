/*
 * Ends a subscription or ties it to an owner through state its copies share, without owning the
 * owner.
 */
#include "engine/core/Subscription.h"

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

}  // namespace engine
