/*
 * Exercises coroutine tasks: results and exceptions pass from a completion source through an
 * awaiting coroutine, and waits on frames or engine time advance as the engine is stepped. The
 * small coroutines run until their first unfinished wait, then hold there until a test completes
 * the source or calls Engine::Frame, so the test decides when they resume. The last test ends the
 * engine under suspended coroutines and counts what gets destroyed.
 */
#include "engine/core/Task.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

Task<int> Doubled(Task<int> source) {
    int value = co_await source;
    co_return value * 2;
}

Task<void> Throws(Task<int> source) {
    co_await source;
    throw std::runtime_error("boom");
}

TEST(Task, AwaitsCompletionSourceAndPassesResults) {
    TaskCompletionSource<int> source;
    Task<int> doubled = Doubled(source.GetTask());
    EXPECT_FALSE(doubled.IsCompleted());
    source.TrySetResult(21);
    // Nothing runs between TrySetResult and this check, so the awaiting coroutine has resumed
    // inside that call: 21 goes in, 42 comes out.
    ASSERT_TRUE(doubled.IsCompleted());
    EXPECT_EQ(doubled.Result(), 42);
    EXPECT_FALSE(source.TrySetResult(1));
}

TEST(Task, ErrorsTravelToTheAwaiter) {
    TaskCompletionSource<int> source;
    Task<void> failing = Throws(source.GetTask());
    source.TrySetResult(1);
    ASSERT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), std::runtime_error);
    EXPECT_EQ(ErrorMessage(failing.Error()), "boom");
}

TEST(Task, UnobservedFailureIsLogged) {
    LogCapture log;
    {
        TaskCompletionSource<int> source;
        // Forget is called while the task is still pending, so the failure comes later with no
        // awaiter to receive it.
        Throws(source.GetTask()).Forget();
        source.TrySetException(std::make_exception_ptr(std::runtime_error("lost")));
    }
    EXPECT_TRUE(log.Contains("lost")) << log.Joined();
}

Task<int> WaitFramesThenSeconds(int* frames) {
    co_await NextFrame();
    *frames = static_cast<int>(Engine::Current().GetTime().frameCount);
    // The wait starts in frame 1. Four more steps of 0.1 give 0.4 seconds, short of 0.5; the fifth
    // reaches it in frame 6.
    co_await Delay{0.5f};
    co_return static_cast<int>(Engine::Current().GetTime().frameCount);
}

TEST(Task, WaitsAFrameAndSecondsOfEngineTime) {
    Engine engine;
    int resumedAt = 0;
    Task<int> task = WaitFramesThenSeconds(&resumedAt);
    engine.Frame(0.1f);
    EXPECT_EQ(resumedAt, 1);
    for (int i = 0; i < 4; ++i)
        engine.Frame(0.1f);
    EXPECT_FALSE(task.IsCompleted());
    engine.Frame(0.1f);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 6);
}

TEST(Task, MainThreadQueueRunsPostedWorkInTheFrame) {
    Engine engine;
    int ran = 0;
    engine.Queue().Post([&] { ran++; });
    EXPECT_EQ(ran, 0);
    engine.Frame(0.016f);
    EXPECT_EQ(ran, 1);
}

// Counts its destruction, so a test sees whether a suspended frame was released.
struct Released {
    // Must outlive the guard, so the test keeps the counter outside the engine's scope.
    int* count;
    ~Released() { ++*count; }
};

Task<void> WaitForeverOnTheEngine(int* released) {
    // The guard lives in the coroutine's frame, so its destructor runs when that frame is
    // destroyed, even if the wait never ends.
    Released guard{released};
    co_await Delay{1000.0f};
}

Task<void> AwaitAnother(Task<void> inner, int* released) {
    Released guard{released};
    co_await inner;
}

TEST(Task, FramesStillWaitingWhenTheEngineGoesAreReleasedNotLeaked) {
    int released = 0;
    {
        Engine engine;
        AwaitAnother(WaitForeverOnTheEngine(&released), &released).Forget();
        engine.Frame(0.1f);
        EXPECT_EQ(released, 0);
    }
    EXPECT_EQ(released, 2) << "the waiting frame, then the frame that awaited it";
}

}  // namespace
}  // namespace engine
