/*
 * Pins down the life of a single tween: its easing, its timing, how it stops, and how several
 * tweens live side by side. Most tests use the fixture's Fade, which tweens value and counts
 * setter calls in writes, and then step the engine by chosen amounts. Within a frame, Update runs
 * before the tweens step, so a tween made in Update moves at once, while one made in a tween's
 * callback waits for the next frame. A target's death and an exception thrown by a callback or
 * setter must both stay confined to the tween concerned.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine {
namespace {

// Runs a piece of test code once, in the frame's Update.
class RunInUpdate : public Component {
  public:
    std::function<void()> body;
    void Update() override {
        if (auto run = std::move(body)) {
            // A moved-from std::function is left in an unspecified state, so it is cleared
            // explicitly to keep the code from running twice. Clearing it before the call also
            // lets the code set a new body for the next frame.
            body = nullptr;
            run();
        }
    }
};

struct EaseCase {
    Ease ease;
    float atHalf;
};

TEST(Ease, CurvesRunFromZeroToOneWithTheirOwnShape) {
    // The value half way tells an in curve from its out curve: quad gives 0.5 * 0.5 = 0.25 going
    // in and 1 - 0.25 = 0.75 going out. The in-out curves pass through 0.5 just as linear does, so
    // these rows do not tell them apart. The back curves leave the range 0 to 1 on the way.
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f},     {Ease::InQuad, 0.25f},    {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},  {Ease::InCubic, 0.125f},  {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f}, {Ease::InSine, 0.29289f}, {Ease::OutSine, 0.70711f},
        {Ease::InOutSine, 0.5f},  {Ease::InBack, -0.0877f}, {Ease::OutBack, 1.0877f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, 0), 0, 1e-6);
        EXPECT_NEAR(Evaluate(c.ease, 1), 1, 1e-6);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-4);
        // Progress outside 0..1 is held at the ends.
        EXPECT_EQ(Evaluate(c.ease, -0.5f), Evaluate(c.ease, 0));
        EXPECT_EQ(Evaluate(c.ease, 1.5f), Evaluate(c.ease, 1));
    }
}

using TweenTiming = TweenFixture;

TEST_F(TweenTiming, FollowsOutQuadByDefaultAndEndsExactly) {
    Tween fade = Fade(1, 1);
    // Out-quad: 1 - (1 - t)^2.
    const std::pair<int, float> points[] = {{1, 0.19f}, {1, 0.36f}, {3, 0.75f}, {3, 0.96f}};
    for (auto [frames, expected] : points) {
        Frames(frames, 0.1f);
        EXPECT_NEAR(value, expected, 1e-5) << "at " << engine.GetTime().time;
        EXPECT_TRUE(fade.IsPlaying());
    }
    // Brings the clock to 1 s. Ten float additions of 0.1 need not give exactly 1, yet the tween
    // has to finish here and land on 1 exactly.
    Frames(2, 0.1f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(fade.IsComplete());
    EXPECT_FALSE(fade.IsPlaying());
}

TEST_F(TweenTiming, SetEaseChangesTheCurve) {
    Fade(1, 1).SetEase(Ease::Linear);
    Frames(3, 0.1f);
    EXPECT_NEAR(value, 0.3f, 1e-5);
}

TEST_F(TweenTiming, ZeroLengthTweenCompletesAtTheNextStepNotAtOnce) {
    value = 0.4f;
    int completed = 0;
    Tween fade = Fade(0, 0).OnComplete([&] { completed++; });
    // Making the tween neither writes the end value nor calls back, even at zero length; both wait
    // for the next step.
    EXPECT_EQ(value, 0.4f);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(fade.IsPlaying());
    engine.Frame(0.016f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(fade.IsComplete());
    // Further frames must not report the completion a second time.
    Frames(3, 0.016f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTiming, TweenMadeInUpdateMovesByThatWholeFrame) {
    object.AddComponent<RunInUpdate>().body = [this] { Fade(1, 1).SetEase(Ease::Linear); };
    engine.Frame(0.25f);
    // The tween did not exist when the frame began, yet it gets all 0.25 s of it.
    EXPECT_NEAR(value, 0.25f, 1e-6);
}

TEST_F(TweenTiming, TweenMadeByATweenCallbackWaitsForTheNextFrame) {
    value = 0.5f;
    Tween follow;
    Fade(0, 0).OnComplete([&] { follow = Fade(1, 1).SetEase(Ease::Linear); });
    engine.Frame(0.1f);
    // Still 0: had the new tween stepped in the same frame, the value would already have left it.
    // It starts from 0 and reaches 0.1 one frame later.
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(follow.IsPlaying());
    engine.Frame(0.1f);
    EXPECT_NEAR(value, 0.1f, 1e-6);
}

TEST_F(TweenTiming, DelayWaitsThenReadsTheStartValueAndCarriesTheRest) {
    int started = 0;
    Fade(1, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { started++; });
    engine.Frame(0.25f);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(writes, 0);
    // Shows that the start is read when the delay ends. A start read at creation would be 0 and
    // give 0.25 after the next frame instead of 0.5 + 0.5 * 0.25 = 0.625.
    value = 0.5f;  // moved by something else during the delay
    engine.Frame(0.5f);
    EXPECT_EQ(started, 1);
    // Started from 0.5 with 0.25 s of the frame left over.
    EXPECT_NEAR(value, 0.5f + 0.5f * 0.25f, 1e-6);
    // Total time is now 1.55 s, past the 0.5 s delay plus 1 s of tweening.
    Frames(8, 0.1f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(started, 1);
}

TEST_F(TweenTiming, ThreeFramesOfATenthCompleteAThreeTenthsTween) {
    Tween fade = Fade(1, 0.3f);
    Frames(3, 0.1f);
    // Neither 0.1 nor 0.3 is exact in binary, so rounding in the summed time must not cost a
    // fourth frame.
    EXPECT_TRUE(fade.IsComplete());
    EXPECT_EQ(value, 1.0f);
}

using TweenStopping = TweenFixture;

TEST_F(TweenStopping, KillStopsWhereItStandsWithoutCallbacks) {
    int callbacks = 0;
    Tween fade = Fade(1, 1).OnComplete([&] { callbacks++; });
    engine.Frame(0.5f);
    const float stoppedAt = value;
    fade.Kill();
    Frames(10, 0.1f);
    EXPECT_EQ(value, stoppedAt);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(fade.IsPlaying());
    // Killed and complete are different ends: neither is playing, but a killed tween does not
    // count as complete.
    EXPECT_FALSE(fade.IsComplete());
    // Killing a tween that has already stopped must do nothing.
    fade.Kill();
    Tween().Kill();  // empty handles are harmless to kill
    EXPECT_FALSE(Tween().IsPlaying());
}

TEST_F(TweenStopping, KillFromItsOwnStartCallbackWritesNothing) {
    Tween fade;
    // The callback captures the handle by reference and runs in the first step, by which time the
    // assignment is done. The kill must take effect before that same step writes.
    fade = Fade(1, 1).OnStart([&] { fade.Kill(); });
    Frames(3, 0.1f);
    EXPECT_EQ(writes, 0);
}

TEST_F(TweenStopping, DestroyedTargetStopsSilently) {
    LogCapture log;
    int callbacks = 0;
    Tween running = Fade(1, 1).OnComplete([&] { callbacks++; });
    engine.Frame(0.1f);
    const int writesBefore = writes;
    engine.DestroyNow(object);
    Frames(15, 0.1f);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(running.IsPlaying());
    EXPECT_FALSE(running.IsComplete());
    // Losing the target is a normal end for a tween, so nothing may be logged.
    EXPECT_TRUE(log.Lines().empty()) << log.Joined();
}

TEST_F(TweenStopping, TargetDestroyedBeforeTheFirstStepIsNeverRead) {
    bool read = false;
    int started = 0;
    // Records whether the getter ran. The start value is read when the tween starts, not when it
    // is made, so a target destroyed before then is not read at all.
    auto get = [&] {
        read = true;
        return 0.0f;
    };
    DOFade(
        object, get, [&](float) { writes++; }, 1, 1)
        .OnStart([&] { started++; });
    engine.DestroyNow(object);
    engine.Frame(0.1f);
    EXPECT_FALSE(read);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(writes, 0);
}

TEST_F(TweenStopping, FreedTargetIsNeverTouched) {
    // An object no scene holds: dropping the last owner frees it under the tween.
    auto loose = GameObject::Create("Loose");
    // The tween's functions capture this raw pointer. If they captured an owner instead, the
    // object would stay alive and the reset below would free nothing.
    GameObject* raw = loose.get();
    Tween move = To(
        *raw, [raw] { return raw->LocalPosition(); },
        [raw](Vector3 p) { raw->SetLocalPosition(p); }, Vector3{1, 0, 0}, 1);
    engine.Frame(0.1f);
    loose.reset();
    Frames(12, 0.1f);  // AddressSanitizer catches any access
    EXPECT_FALSE(move.IsPlaying());
}

using TweenSharing = TweenFixture;

TEST_F(TweenSharing, TwoTweensOnOnePropertyBothRunAndTheLaterWritesLast) {
    int firstDone = 0, secondDone = 0;
    Fade(1, 0.3f).SetEase(Ease::Linear).OnComplete([&] { firstDone++; });
    engine.Frame(0.1f);
    Fade(0, 0.3f).SetEase(Ease::Linear).OnComplete([&] { secondDone++; });
    writes = 0;
    // In the first of these frames the older tween writes 2/3 and the newer one starts there and
    // writes 4/9. In the second the older writes 1 and completes, then the newer writes 2/9. That
    // makes four writes.
    Frames(2, 0.1f);
    EXPECT_EQ(writes, 4);
    EXPECT_EQ(firstDone, 1);  // not stopped by the newer one
    // The newer one read its start (2/3) just after the older wrote it, and is two thirds
    // of the way from there to 0.
    EXPECT_NEAR(value, 2.0f / 9, 1e-5);
    engine.Frame(0.1f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(secondDone, 1);
}

TEST_F(TweenSharing, FailuresInCallbacksAndSettersStayWithTheirTween) {
    LogCapture log;
    // An exception here comes after the tween has done its work, so it is just logged. One from a
    // setter, as in the next tween, stops that tween.
    Fade(1, 0.1f).OnComplete([] { throw std::runtime_error("callback broke"); });
    Tween broken = DOFade(
        object, [] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1, 1);
    float other = 0;
    // Made after the two that throw, so an exception that escaped while they were stepped would
    // keep this one from finishing.
    Tween healthy = DOFade(
        object, [&] { return other; }, [&](float v) { other = v; }, 1, 0.2f);
    Frames(2, 0.1f);
    EXPECT_TRUE(log.Contains("tween completion callback failed: callback broke")) << log.Joined();
    EXPECT_TRUE(log.Contains("tween stopped: setter broke")) << log.Joined();
    EXPECT_FALSE(broken.IsPlaying());
    EXPECT_TRUE(healthy.IsComplete());
    EXPECT_EQ(other, 1.0f);
}

TEST(TweenSystem, EachEngineStepsOnlyItsOwnTweens) {
    Engine outer;
    GameObject& target = CreateObject("Outer");
    float value = 0;
    Tween outerFade = DOFade(
        target, [&] { return value; }, [&](float v) { value = v; }, 1, 1);
    {
        // While it lives, the inner engine's tween system is the current one. It starts out empty,
        // and its frames must not move the outer engine's fade.
        Engine inner;
        EXPECT_EQ(TweenSystem::Current().PlayingCount(), 0u);
        inner.Frame(0.5f);
        EXPECT_EQ(value, 0.0f);
    }
    // With the inner engine gone, the outer system is current again and still holds its unfinished
    // fade.
    EXPECT_EQ(TweenSystem::Current().PlayingCount(), 1u);
    outer.Frame(1);
    EXPECT_TRUE(outerFade.IsComplete());
    EXPECT_EQ(TweenSystem::Current().PlayingCount(), 0u);
}

}  // namespace
}  // namespace engine
