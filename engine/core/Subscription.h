#pragma once
// A handle on something that runs until it is disposed or its owner is destroyed: a
// stream's observer, a frame hook.

#include <memory>

#include "engine/core/SharedOwned.h"

namespace engine {

template <class... A>
class Observable;

class Subscription {
  public:
    Subscription() = default;
    bool Active() const;
    void Dispose();
    // Ends the subscription when `owner` is destroyed.
    Subscription& AddTo(SharedOwned& owner);

  private:
    template <class... A>
    friend class Observable;
    struct State {
        bool disposed = false;
        bool owned = false;
        std::weak_ptr<SharedOwned> owner;

        bool Alive() const {
            if (disposed)
                return false;
            if (!owned)
                return true;
            auto live = owner.lock();
            return live && !live->IsDestroyed();
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
