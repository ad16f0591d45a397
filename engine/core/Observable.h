#pragma once
// Event streams for buttons and timers: subscribe, throttle-first, one-shot timers,
// and subscriptions that end with the component they are added to.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Subscription.h"

namespace engine {

template <class... A>
class Observable {
  public:
    using Observer = std::function<void(A...)>;
    using SubscribeFn = std::function<void(Observer)>;

    explicit Observable(SubscribeFn subscribe) : subscribe_(std::move(subscribe)) {}

    Subscription Subscribe(Observer observer) const {
        Subscription subscription;
        auto state = subscription.state_;
        subscribe_([state, observer = std::move(observer)](A... args) {
            if (!state->Alive())
                return;
            observer(args...);
        });
        return subscription;
    }

    // Passes an event only if none was passed during the `seconds` of engine time before it.
    Observable ThrottleFirst(float seconds) const {
        auto source = subscribe_;
        return Observable([source, seconds](Observer observer) {
            auto lastTaken = std::make_shared<double>(-1e300);
            source([observer, lastTaken, seconds](A... args) {
                double now = Engine::Current().GetTime().time;
                if (now - *lastTaken < seconds - 1e-9)
                    return;
                *lastTaken = now;
                observer(args...);
            });
        });
    }

    // Runs `action` on each event, then passes it on.
    Observable Do(std::function<void(A...)> action) const {
        auto source = subscribe_;
        return Observable([source, action](Observer observer) {
            source([observer, action](A... args) {
                action(args...);
                observer(args...);
            });
        });
    }

  private:
    SubscribeFn subscribe_;
};

// A source that components raise (a button's clicks).
template <class... A>
class Subject {
  public:
    void OnNext(A... args) {
        // Observers added while raising see the next event.
        auto current = *observers_;
        for (auto& observer : current)
            observer(args...);
    }
    Observable<A...> AsObservable() {
        std::weak_ptr<std::vector<std::function<void(A...)>>> list = observers_;
        return Observable<A...>([list](std::function<void(A...)> observer) {
            if (auto live = list.lock())
                live->push_back(std::move(observer));
        });
    }

  private:
    // Shared so that observables handed out stop adding once the subject is gone.
    std::shared_ptr<std::vector<std::function<void(A...)>>> observers_ =
        std::make_shared<std::vector<std::function<void(A...)>>>();
};

// Fires once after `seconds` of engine time.
Observable<> TimerAfter(float seconds);
// Fires once in the next frame's timers phase.
Observable<> TimerNextFrame();

}  // namespace engine
