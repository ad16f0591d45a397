#pragma once
// The shared-ownership base of objects and components.
//
// Objects own their children and their components through shared pointers; links the
// other way (a component to its object, a child to its parent) do not own. Everything
// else refers to them weakly (Ref, tweens, subscriptions), except a running task, which
// keeps its owner alive until it finishes (see Task.h).

#include <memory>

namespace engine {

class SharedOwned : public std::enable_shared_from_this<SharedOwned> {
  public:
    virtual ~SharedOwned() = default;
    virtual bool IsDestroyed() const = 0;
    std::shared_ptr<SharedOwned> SharedFromThis() { return shared_from_this(); }
    // What this one lives in and needs alive to be used (a component: its object).
    virtual SharedOwned* Holder() const { return nullptr; }
};

}  // namespace engine
