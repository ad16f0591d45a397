/*
 * Checks the tweens that move, scale, rotate, shake and punch a game object by stepping the engine
 * and reading the transform back. Where a midpoint is tested the ease is set to linear, so the
 * expected value can be worked out by hand. Midpoints are compared with a tolerance, while end
 * values are mostly compared exactly, because a finished tween must rest on its target without
 * drift. Shakes draw on the shared Random, which is seeded first so that runs can be repeated.
 */
#include "engine/tween/TransformTweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/tween/Sequence.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine {
namespace {

using TransformTweens = TweenFixture;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
    EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

TEST_F(TransformTweens, MovesAndScalesReachTheirEndsInWorldOrLocalSpace) {
    GameObject& parent = CreateObject("Parent");
    parent.SetLocalPosition({10, 0, 0});
    GameObject& child = CreateObject("Child", &parent);
    GameObject& local = CreateObject("Local", &parent);
    DOMove(child, {1, 2, 0}, 0.5f).SetEase(Ease::Linear);
    DOLocalMove(local, {1, 2, 0}, 0.5f);
    DOScale(object, {2, 3, 1}, 0.5f);
    engine.Frame(0.25f);
    // The child starts at its parent's x of 10, so half way in world space is 10 + (1 - 10) * 0.5
    // = 5.5.
    ExpectNear(child.Position(), {5.5f, 1, 0});
    // Runs to 0.75 s, past the 0.5 s the tweens last, so a step beyond the end must not disturb
    // the result.
    Frames(2, 0.25f);
    EXPECT_EQ(child.Position(), Vector3(1, 2, 0));
    EXPECT_EQ(local.LocalPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(local.Position(), Vector3(11, 2, 0));
    EXPECT_EQ(object.LocalScale(), Vector3(2, 3, 1));
}

TEST_F(TransformTweens, MoveXLeavesYAndZFreeForOthers) {
    object.SetPosition({0, 1, 2});
    DOMoveX(object, 4, 1).SetEase(Ease::Linear);
    engine.Frame(0.5f);
    // Something else sets y to 7 in mid-tween. The tween must take y and z from the object when it
    // writes; writing back the values it started with would restore y to 1.
    object.SetPosition({object.Position().x, 7, 2});
    engine.Frame(0.25f);
    ExpectNear(object.Position(), {3, 7, 2});
    engine.Frame(0.25f);
    EXPECT_EQ(object.Position(), Vector3(4, 7, 2));
}

struct RotateCase {
    float from, to, halfway;
};

TEST_F(TransformTweens, RotateGoesTheShortWayToTheAbsoluteAngle) {
    // 350 to 10 climbs 20 degrees through 360 instead of falling 340. 720 to 10 climbs 10 degrees,
    // as 10 is the same angle as 730, and so passes 725 half way.
    const RotateCase cases[] = {
        {0, 90, 45}, {350, 10, 360}, {10, -10, 0}, {-170, 170, -180}, {720, 10, 725}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        object.SetRotation(c.from);
        DORotate(object, c.to, 1).SetEase(Ease::Linear);
        engine.Frame(0.5f);
        // The same angle, whichever turn it is written in.
        EXPECT_NEAR(std::remainder(object.Rotation() - c.halfway, 360.0f), 0, 1e-3)
            << object.Rotation();
        engine.Frame(0.5f);
        // The final angle must be the number asked for, not merely an equal one: 350 to 10 has to
        // end at 10, not 370.
        EXPECT_EQ(object.Rotation(), c.to);
    }
}

// The omikuji box rocks: 10 degrees, then -10, then level, a tenth of a second each.
TEST_F(TransformTweens, RockingSequenceEndsLevel) {
    Sequence::Create()
        .Append(DORotate(object, 10, 0.1f))
        .Append(DORotate(object, -10, 0.1f))
        .Append(DORotate(object, 0, 0.1f));
    // The angles are read just as one member ends and the next begins, so the ease between them
    // does not matter.
    const float expected[] = {10, -10, 0};
    for (float angle : expected) {
        engine.Frame(0.1f);
        EXPECT_NEAR(object.Rotation(), angle, 1e-4);
    }
}

// The positions a shake passes through, one per frame at 60 frames a second.
std::vector<Vector3> RecordShake(Engine& engine, GameObject& object, float duration,
                                 Vector3 strength, bool snapping, bool fadeOut) {
    Tween shake = DOShakePosition(object, duration, strength, 10, 90, snapping, fadeOut);
    std::vector<Vector3> path;
    // The frame that finishes the shake is recorded too, so the last entry is where the object
    // comes to rest.
    while (shake.IsPlaying()) {
        engine.Frame(1.0f / 60);
        path.push_back(object.Position());
    }
    return path;
}

TEST_F(TransformTweens, ShakeStaysWithinItsStrengthFadesAndEndsAtTheStart) {
    const Vector3 start{1, 2, 0};
    object.SetPosition(start);
    Random::Seed(7);
    const auto path = RecordShake(engine, object, 1, {0.5f, 0.25f, 0}, false, true);
    // One second at 60 frames a second takes 60 steps, or one more if the summed frame times fall
    // just short.
    ASSERT_GE(path.size(), 60u);
    EXPECT_EQ(path.back(), start);
    float early = 0, late = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const Vector3 offset = path[i] - start;
        EXPECT_LE(std::abs(offset.x), 0.5f + 1e-5);
        EXPECT_LE(std::abs(offset.y), 0.25f + 1e-5);
        EXPECT_EQ(offset.z, 0);
        // Compares the largest offset in the first quarter with that in the last. Single frames
        // would not do, since a strong shake can also pass close to the start.
        if (i < path.size() / 4)
            early = std::max(early, offset.Length());
        if (i >= path.size() * 3 / 4)
            late = std::max(late, offset.Length());
    }
    EXPECT_GT(early, 0.2f);      // it does shake
    EXPECT_LT(late, early / 2);  // and dies away

    // The same seed shakes the same way.
    object.SetPosition(start);
    Random::Seed(7);
    // The paths must match exactly, so the shake may take its randomness from Random alone.
    EXPECT_EQ(RecordShake(engine, object, 1, {0.5f, 0.25f, 0}, false, true), path);
}

TEST_F(TransformTweens, SnappedShakeKeepsToWholeUnits) {
    object.SetPosition({2, 3, 0});
    Random::Seed(3);
    // Without fading, the offsets have no reason to shrink, yet the object must still end where it
    // began.
    const auto path = RecordShake(engine, object, 0.5f, {3, 3, 0}, true, false);
    bool moved = false;
    for (Vector3 p : path) {
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
        moved = moved || !(p == Vector3(2, 3, 0));
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(path.back(), Vector3(2, 3, 0));
}

TEST_F(TransformTweens, FloatStrengthShakesInTheScreenPlane) {
    object.SetPosition({0, 0, 5});
    Random::Seed(11);
    for (Vector3 p : RecordShake(engine, object, 0.3f, {1, 1, 0}, false, true)) {
        EXPECT_EQ(p.z, 5);
    }
    // This overload takes one number for the strength and must leave z alone, like {1, 1, 0}
    // above. The earlier shake has put the object back at its start.
    Tween shake = DOShakePosition(object, 0.3f, 1.0f);
    Frames(5, 1.0f / 60);
    EXPECT_EQ(object.Position().z, 5);
    // 25 frames in all is about 0.42 s, well past the 0.3 s shake.
    Frames(20, 1.0f / 60);
    EXPECT_TRUE(shake.IsComplete());
    EXPECT_EQ(object.Position(), Vector3(0, 0, 5));
}

struct PunchCase {
    float elasticity;
    bool swingsBelowStart;
};

TEST_F(TransformTweens, PunchSpringsOutAndSettlesAtTheStartScale) {
    const PunchCase cases[] = {{1, true}, {0.5f, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elasticity);
        object.SetLocalScale({1, 1, 1});
        Tween punch = DOPunchScale(object, {1.5f, 1.5f, 0}, 5, 10, c.elasticity);
        // Both begin at the resting scale, so lowest stays at 1 unless the punch really swings
        // below it.
        float highest = 1, lowest = 1;
        while (punch.IsPlaying()) {
            engine.Frame(1.0f / 60);
            const Vector3 s = object.LocalScale();
            EXPECT_EQ(s.x, s.y);
            EXPECT_EQ(s.z, 1);
            highest = std::max(highest, s.x);
            lowest = std::min(lowest, s.x);
        }
        // The peak is 1 + 1.5 = 2.5. Frames may fall on either side of it, hence the loose
        // tolerance here, while the next check allows no real overshoot.
        EXPECT_NEAR(highest, 2.5f, 0.05f);
        EXPECT_LE(highest, 2.5f + 1e-5);
        EXPECT_EQ(lowest < 1 - 1e-5, c.swingsBelowStart) << lowest;
        EXPECT_EQ(object.LocalScale(), Vector3(1, 1, 1));
    }
}

}  // namespace
}  // namespace engine
