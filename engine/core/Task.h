#pragma once
// Awaitable tasks on C++20 coroutines.
//
// A coroutine returning Task<T> starts at once and runs until its first suspension.
// Its result or error lands in a shared state that any number of awaiters read;
// awaiters are resumed on the thread that completes the task, which in the game is
// always the main thread (other threads post through MainThreadQueue).
//
// A coroutine whose first parameter is an object or component (member coroutines
// included: their first parameter is *this) keeps that owner's memory alive until it
// finishes, and for a component its object too, so a call that outlives its scene still
// touches valid memory. The owner reads as destroyed by then; the coroutine checks that
// before touching the scene.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/ResumeOnce.h"

#include "engine/core/SharedOwned.h"

namespace engine {

namespace detail {

void LogUnobservedTaskError(std::exception_ptr error);

struct TaskStateBase {
    std::exception_ptr error;
    bool done = false;
    bool observed = false;
    std::vector<std::function<void()>> waiters;

    ~TaskStateBase() {
        if (error && !observed)
            LogUnobservedTaskError(error);
    }

    void Finish() {
        done = true;
        auto pending = std::move(waiters);
        waiters.clear();
        for (auto& resume : pending)
            resume();
    }

    void OnDone(std::function<void()> resume) {
        if (done) {
            resume();
        } else {
            waiters.push_back(std::move(resume));
        }
    }

    void Rethrow() {
        observed = true;
        if (error)
            std::rethrow_exception(error);
    }
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};

template <>
struct TaskState<void> : TaskStateBase {};

}  // namespace detail

template <class T = void>
class Task;

namespace detail {

template <class T>
struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    std::shared_ptr<SharedOwned> keepAlive;
    bool finished = false;  // the body ran to its end; the task completes as the frame goes
    std::shared_ptr<SharedOwned> keepHolder;  // a component's object

    PromiseBase() = default;
    // A frame destroyed before it finished (see ResumeOnce) never completes its task:
    // whoever awaits it is released with it rather than left waiting forever.
    ~PromiseBase() {
        if (!finished) {
            auto abandoned = std::move(state->waiters);
        }
    }
    template <class First, class... Rest>
    explicit PromiseBase(First& first, Rest&...) {
        using Owner = std::remove_cvref_t<First>;
        if constexpr (std::is_base_of_v<SharedOwned, Owner>) {
            const SharedOwned& owner = static_cast<const SharedOwned&>(first);
            keepAlive = std::const_pointer_cast<SharedOwned>(owner.weak_from_this().lock());
            if (const SharedOwned* holder = owner.Holder())
                keepHolder = std::const_pointer_cast<SharedOwned>(holder->weak_from_this().lock());
        }
    }

    coro::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        void await_suspend(coro::coroutine_handle<Promise> handle) noexcept {
            // The frame goes first so that the owner it kept alive is released before
            // awaiters run; the shared state outlives it.
            auto state = handle.promise().state;
            handle.destroy();
            state->Finish();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept {
        finished = true;
        return {};
    }

    void unhandled_exception() noexcept { state->error = std::current_exception(); }
};

}  // namespace detail

// What every task handle offers, whatever its result type.
template <class T>
class TaskHandle {
  public:
    bool Valid() const { return state_ != nullptr; }
    bool IsCompleted() const { return state_ && state_->done; }
    bool IsFaulted() const { return IsCompleted() && state_->error; }
    std::exception_ptr Error() const {
        state_->observed = true;
        return state_->error;
    }
    // Runs `callback` when the task completes (at once when it already has).
    void Then(std::function<void()> callback) const { state_->OnDone(std::move(callback)); }
    // Nobody awaits this task: an error it ends with is written to the debug log.
    void Forget() const {}

    bool await_ready() const noexcept { return state_->done; }
    void await_suspend(coro::coroutine_handle<> awaiter) const {
        state_->OnDone(ResumeOnce(awaiter));
    }

  protected:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}
    // Rethrows the error of a completed task.
    void Finished() const {
        if (!IsCompleted())
            throw std::logic_error("Task::Result on a task still running");
        state_->Rethrow();
    }
    std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
class Task : public TaskHandle<T> {
  public:
    struct promise_type : detail::PromiseBase<T> {
        using detail::PromiseBase<T>::PromiseBase;
        Task get_return_object() { return Task(this->state); }
        template <class U>
        void return_value(U&& value) {
            this->state->value.emplace(std::forward<U>(value));
        }
    };

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : TaskHandle<T>(std::move(state)) {}

    // The result of a completed task; rethrows its error.
    T& Result() const {
        this->Finished();
        return *this->state_->value;
    }
    T await_resume() const {
        this->state_->Rethrow();
        return std::move(*this->state_->value);
    }
};

template <>
class Task<void> : public TaskHandle<void> {
  public:
    struct promise_type : detail::PromiseBase<void> {
        using detail::PromiseBase<void>::PromiseBase;
        Task get_return_object() { return Task(this->state); }
        void return_void() noexcept {}
    };

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<void>> state) : TaskHandle(std::move(state)) {}

    void Result() const { Finished(); }
    void await_resume() const { state_->Rethrow(); }
};

// A task completed by hand (the HTTP layer, the ad simulation, tests).
template <class T = void>
class TaskCompletionSource {
  public:
    TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(state_); }
    bool IsCompleted() const { return state_->done; }

    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) {
        if (state_->done)
            return false;
        state_->value.emplace(std::move(value));
        state_->Finish();
        return true;
    }
    template <class U = T>
    requires std::is_void_v<U>
    bool TrySetResult() {
        if (state_->done)
            return false;
        state_->Finish();
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        if (state_->done)
            return false;
        state_->error = std::move(error);
        state_->Finish();
        return true;
    }

  private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<T> FromResult(T value) {
    TaskCompletionSource<T> source;
    source.TrySetResult(std::move(value));
    return source.GetTask();
}

inline Task<void> CompletedTask() {
    TaskCompletionSource<void> source;
    source.TrySetResult();
    return source.GetTask();
}

// The message of an error caught as exception_ptr ("unknown error" for non-std ones).
std::string ErrorMessage(const std::exception_ptr& error);

}  // namespace engine
