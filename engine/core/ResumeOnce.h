#pragma once
// A suspended coroutine handed to whoever will wake it: a timer, the next frame, a task's
// completion. Called, it resumes the coroutine once. Dropped without being called (its
// engine or its task's state went first, as at quit in the middle of a fade), it destroys
// the suspended frame, so the frame's locals and the owner it keeps alive are released
// instead of leaked.

#include <memory>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class ResumeOnce {
  public:
    explicit ResumeOnce(coro::coroutine_handle<> handle)
        : suspended_(std::make_shared<Suspended>(handle)) {}

    void operator()() const {
        // Released first: a frame that finishes destroys itself.
        std::exchange(suspended_->handle, {}).resume();
    }

  private:
    struct Suspended {
        explicit Suspended(coro::coroutine_handle<> h) : handle(h) {}
        ~Suspended() {
            if (handle)
                handle.destroy();
        }
        Suspended(const Suspended&) = delete;
        Suspended& operator=(const Suspended&) = delete;
        coro::coroutine_handle<> handle;
    };
    // Shared because the wakers keep callbacks in std::function, which copies.
    std::shared_ptr<Suspended> suspended_;
};

}  // namespace engine
