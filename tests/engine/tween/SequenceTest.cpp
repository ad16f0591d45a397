/*
 * Steps sequences of tweens through an engine by hand and checks in which frame and order things
 * happen. Step builds a tween that reports its start and end through Note, which stamps the frame
 * number, so a whole timeline can be compared as one list of strings. With frames of 0.1 s, frame
 * n stands at n / 10 s on the timeline. Later tests cover delays, kills, targets that die and
 * calls that must throw.
 */
#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine {
namespace {

class SequenceTest : public TweenFixture {
  protected:
    // A linear tween of its own value that logs its start and completion by frame.
    Tween Step(const std::string& name, float duration) {
        // Slots are numbered in the order Step is called, which in a chain of Append and Join is
        // the order written; values[1] is therefore the second step's value.
        auto& slot = values.emplace_back(0.0f);
        return DOFade(
                   object, [&slot] { return slot; }, [&slot](float v) { slot = v; }, 1, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { Note(name + " start"); })
            .OnComplete([this, name] { Note(name + " done"); });
    }
    void Note(const std::string& what) {
        events.push_back(what + " @" + std::to_string(engine.GetTime().frameCount));
    }

    std::deque<float> values;  // stable addresses for the tweens' slots
    std::vector<std::string> events;
};

TEST_F(SequenceTest, AppendFollowsJoinRunsBesideTheLastAppendedAndCallbacksKeepTheirPlace) {
    Sequence sequence = Sequence::Create()
                            .Append(Step("a", 0.2f))
                            .Append(Step("b", 0.3f))
                            .Join(Step("c", 0.1f))
                            .AppendInterval(0.1f)
                            .AppendCallback([this] { Note("call"); })
                            .OnStart([this] { Note("sequence start"); })
                            .OnComplete([this] { Note("sequence done"); });
    // 0.2 for a, 0.3 for b and 0.1 for the interval. c runs beside b from 0.2 to 0.3 s and adds
    // nothing.
    EXPECT_NEAR(sequence.Duration(), 0.6f, 1e-6);
    Frames(3, 0.1f);
    EXPECT_NEAR(values[1], 1.0f / 3, 1e-5);  // b is a third of the way at 0.3 s
    Frames(3, 0.1f);
    // a ends at 0.2 s, so b and c start within that same step, frame 2. c ends at 0.3 s and b at
    // 0.5 s; the interval then puts the callback at 0.6 s, where the sequence's own completion
    // follows it.
    const std::vector<std::string> expected = {
        "sequence start @1", "a start @1", "a done @2", "b start @2",      "c start @2",
        "c done @3",         "b done @5",  "call @6",   "sequence done @6"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(sequence.IsComplete());
}

TEST_F(SequenceTest, JoinAfterAnIntervalOrCallbackStillJoinsTheLastTween) {
    Sequence::Create()
        .Append(Step("a", 0.2f))
        .AppendInterval(0.2f)
        .AppendCallback([this] { Note("call"); })
        .Join(Step("b", 0.1f));
    Frames(4, 0.1f);
    // b starts with a at 0 s, not after the interval, while the callback keeps its place at 0.2 +
    // 0.2 = 0.4 s.
    const std::vector<std::string> expected = {"a start @1", "b start @1", "b done @1", "a done @2",
                                               "call @4"};
    EXPECT_EQ(events, expected);
}

// How the dialog hub opens a panel: the blocker fades in while a zero-length fade hides
// the panel; when that completes, the panel shows and fades in on its own.
TEST_F(SequenceTest, OpeningFadeShowsThePanelAfterOneStepAndFinishesWithTheBlocker) {
    float blocker = 0, panel = 0.7f;
    bool shown = false;
    // Declared out here because the callback below assigns it during a later frame, and the handle
    // is checked at the end.
    Tween panelFadeIn;
    Sequence::Create()
        .Append(DOFade(
            object, [&] { return blocker; }, [&](float v) { blocker = v; }, 1, 0.3f))
        .Join(DOFade(
                  object, [&] { return panel; }, [&](float v) { panel = v; }, 0, 0)
                  .OnComplete([&] {
                      shown = true;
                      panelFadeIn = DOFade(
                          object, [&] { return panel; }, [&](float v) { panel = v; }, 1, 0.3f);
                  }));
    EXPECT_FALSE(shown);
    const float frame = 1.0f / 60;
    engine.Frame(frame);
    EXPECT_TRUE(shown);
    // Still 0 although the fade-in already exists: a tween made in a tween's callback takes its
    // first step in the next frame.
    EXPECT_EQ(panel, 0.0f);
    EXPECT_GT(blocker, 0.0f);
    // 18 / 60 = 0.3 s, the full length of the panel's fade-in. The blocker began one frame
    // earlier, so it is done by then too.
    Frames(18, frame);  // 0.3 s after the panel showed
    EXPECT_EQ(panel, 1.0f);
    EXPECT_EQ(blocker, 1.0f);
    EXPECT_TRUE(panelFadeIn.IsComplete());
}

TEST_F(SequenceTest, MemberWhoseTargetDiesStopsAloneAndTheTimelineGoesOn) {
    LogCapture log;
    GameObject& doomed = CreateObject("Doomed");
    float doomedValue = 0;
    bool doomedDone = false;
    Sequence sequence = Sequence::Create()
                            .Append(DOFade(
                                        doomed, [&] { return doomedValue; },
                                        [&](float v) { doomedValue = v; }, 1, 0.2f)
                                        .OnComplete([&] { doomedDone = true; }))
                            .Append(Step("b", 0.2f))
                            .OnComplete([this] { Note("sequence done"); });
    engine.Frame(0.1f);
    engine.DestroyNow(doomed);
    Frames(3, 0.1f);
    EXPECT_FALSE(doomedDone);
    // The dead member keeps its 0.2 s on the timeline: b still starts at frame 2 and ends at 0.4
    // s. No "sequence done" comes early, and the dead member's own completion is not called.
    const std::vector<std::string> expected = {"b start @2", "b done @4", "sequence done @4"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(sequence.IsComplete());
    // A target that dies is an ordinary way for a member to stop, so it must not be logged as a
    // failure.
    EXPECT_TRUE(log.Lines().empty()) << log.Joined();
}

TEST_F(SequenceTest, KillStopsTheSequenceAndItsMembersEvenFromAMemberCallback) {
    // Has to exist before a's callback captures it by reference. It is assigned once both members
    // are made, and that must happen before the first frame runs the callback.
    Sequence sequence;
    // This OnComplete replaces the one set by Step, which is why no "a done" appears in the log.
    Tween a = Step("a", 0.1f).OnComplete([&] { sequence.Kill(); });
    Tween b = Step("b", 0.1f);
    sequence = Sequence::Create().Append(a).Append(b).OnComplete([this] { Note("sequence done"); });
    Frames(4, 0.1f);
    // b was due in the same step as a's end, but the kill came first.
    EXPECT_EQ(events, std::vector<std::string>{"a start @1"});
    EXPECT_FALSE(sequence.IsPlaying());
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_EQ(values[1], 0.0f);
}

TEST_F(SequenceTest, DelayShiftsTheWholeTimelineAndAnEmptyOneCompletesAtItsFirstStep) {
    Sequence::Create().Append(Step("a", 0.1f)).SetDelay(0.2f);
    Sequence::Create().OnStart([this] { Note("empty start"); }).OnComplete([this] {
        Note("empty done");
    });
    Frames(3, 0.1f);
    // The empty sequence has no length, so it starts and completes in frame 1. The delayed one
    // reaches its start at 0.2 s and a's end at 0.2 + 0.1 = 0.3 s.
    const std::vector<std::string> expected = {"empty start @1", "empty done @1", "a start @2",
                                               "a done @3"};
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, MisuseFailsLoudly) {
    Tween stepped = Step("stepped", 1);
    Tween taken = Step("taken", 1);
    Sequence first = Sequence::Create().Append(taken);
    // This frame sets stepped and first going. From then on stepped can neither join a sequence
    // nor be delayed, and first accepts no more members or intervals.
    engine.Frame(0.1f);
    EXPECT_THROW(Sequence::Create().Append(stepped), std::logic_error);
    EXPECT_THROW(first.Append(Step("late", 1)), std::logic_error);
    EXPECT_THROW(first.AppendInterval(1), std::logic_error);
    // taken already belongs to first, and a tween can have one sequence at most.
    EXPECT_THROW(Sequence::Create().Join(taken), std::logic_error);
    // The next two use handles with nothing behind them: an empty Tween, then a Sequence not made
    // by Create.
    EXPECT_THROW(Sequence::Create().Append(Tween()), std::logic_error);
    EXPECT_THROW(Sequence().Append(Step("orphan", 1)), std::logic_error);
    EXPECT_THROW(stepped.SetDelay(1), std::logic_error);
}

}  // namespace
}  // namespace engine
