/*
 * Builds tweens that read and write a GameObject's transform. Moves, scales and rotations go
 * through To with a getter and a setter, while shakes and punches become a WobbleTween that
 * follows a path of offsets around the start value. Getters, setters and wobbles hold the object
 * by plain reference, so they may run only while it is alive.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

// A Vector3 side of the transform that tweens read and write.
struct Vector3Property {
    // Member function pointers let the same tween code serve world position, local position and
    // scale.
    Vector3 (GameObject::*get)() const;
    void (GameObject::*set)(Vector3);
};
constexpr Vector3Property kPosition{&GameObject::Position, &GameObject::SetPosition};
constexpr Vector3Property kLocalPosition{&GameObject::LocalPosition, &GameObject::SetLocalPosition};
constexpr Vector3Property kLocalScale{&GameObject::LocalScale, &GameObject::SetLocalScale};

Tween ToProperty(GameObject& object, Vector3Property property, Vector3 end, float duration) {
    return To(
        object, [&object, property] { return (object.*property.get)(); },
        [&object, property](Vector3 v) { (object.*property.set)(v); }, end, duration);
}

// A wobble around the start value along offsets made when it starts; the path begins and
// ends at zero offset, one even slice of the duration per stretch.
class WobbleTween : public detail::TweenCore {
  public:
    using MakeOffsets = std::function<std::vector<Vector3>()>;

    WobbleTween(GameObject& object, Vector3Property property, float duration,
                MakeOffsets makeOffsets, bool snapping)
        : TweenCore(object, duration, Ease::Linear),
          object_(object),
          property_(property),
          makeOffsets_(std::move(makeOffsets)),
          snapping_(snapping) {}

  protected:
    // The path is built here rather than in the constructor, so a shake draws its random numbers
    // when it starts. The zero offsets at both ends guarantee at least two points, which Apply
    // relies on.
    void ReadStart() override {
        start_ = (object_.*property_.get)();
        path_ = {Vector3{}};
        for (Vector3 offset : makeOffsets_())
            path_.push_back(offset);
        path_.push_back(Vector3{});
    }
    void Apply(double t) override {
        // Writes the start value itself, neither interpolated nor snapped, so repeated wobbles
        // leave no residue behind.
        if (t >= Duration()) {
            (object_.*property_.set)(start_);
            return;
        }
        // Nine offsets give 11 points and 10 stretches, so progress 0.25 lands at 2.5, halfway
        // between points 2 and 3. The clamp matters for eases that overshoot: a negative value
        // could not be turned into an index.
        const float along = Clamp01(Progress(t)) * static_cast<float>(path_.size() - 1);
        // At progress 1 along equals the last point's index; the cap keeps stretch + 1 inside the
        // path.
        const size_t stretch = std::min(static_cast<size_t>(along), path_.size() - 2);
        Vector3 value = start_ + Lerp(path_[stretch], path_[stretch + 1], along - stretch);
        // Rounds the final value, not the offset, so a fractional start still moves in whole
        // units.
        if (snapping_)
            value = {std::round(value.x), std::round(value.y), std::round(value.z)};
        (object_.*property_.set)(value);
    }

  private:
    GameObject& object_;  // touched only while the target is alive
    Vector3Property property_;
    MakeOffsets makeOffsets_;
    bool snapping_;
    Vector3 start_{};
    std::vector<Vector3> path_;
};

// Swings between the start and the end offset: vibrato a second, at least two.
int SwingCount(float duration, int vibrato) {
    // 0.5 s at vibrato 10 gives 5. The floor of two leaves the callers at least one offset after
    // they subtract one.
    return std::max(2, static_cast<int>(std::lround(vibrato * duration)));
}

// Turns at the end of a partial turn on the way: a rotation whose start is re-expressed
// within half a turn of the target moves the short way round.
float NearestTurnOf(float degrees, float target) {
    // fmod keeps the sign, so one correction by a full turn is enough to reach -180 (exclusive) to
    // 180. From 350 to 10 the difference goes from -340 to 20, and the start becomes -10.
    float difference = std::fmod(target - degrees, 360.0f);
    if (difference > 180)
        difference -= 360;
    if (difference <= -180)
        difference += 360;
    return target - difference;
}

}  // namespace

Tween DOMove(GameObject& object, Vector3 position, float duration) {
    return ToProperty(object, kPosition, position, duration);
}

Tween DOMoveX(GameObject& object, float x, float duration) {
    return To(
        object, [&object] { return object.Position().x; },
        [&object](float value) {
            // Read afresh at every step; a position remembered from the start would undo other
            // changes to y and z.
            Vector3 p = object.Position();
            p.x = value;
            object.SetPosition(p);
        },
        x, duration);
}

Tween DOLocalMove(GameObject& object, Vector3 localPosition, float duration) {
    return ToProperty(object, kLocalPosition, localPosition, duration);
}

Tween DORotate(GameObject& object, float degrees, float duration) {
    return To(
        object, [&object, degrees] { return NearestTurnOf(object.Rotation(), degrees); },
        [&object](float value) { object.SetRotation(value); }, degrees, duration);
}

Tween DOScale(GameObject& object, Vector3 localScale, float duration) {
    return ToProperty(object, kLocalScale, localScale, duration);
}

Tween DOShakePosition(GameObject& object, float duration, Vector3 strength, int vibrato,
                      float randomness, bool snapping, bool fadeOut) {
    // One less than the swings, because the return to zero takes a stretch too: 1 s at vibrato 10
    // is 9 jolts over 10 stretches of 0.1 s.
    const int jolts = SwingCount(duration, vibrato) - 1;
    // Captures by value, since it runs after this function has returned.
    auto offsets = [=] {
        std::vector<Vector3> path;
        float angle = Random::Range(0.0f, 360.0f);
        for (int i = 0; i < jolts; ++i) {
            // Four jolts fade as 1, 0.75, 0.5, 0.25; the path's closing point brings the offset to
            // zero.
            const float size = fadeOut ? 1 - static_cast<float>(i) / jolts : 1;
            const float radians = angle * kDegToRad;
            path.push_back({std::cos(radians) * strength.x * size,
                            std::sin(radians) * strength.y * size,
                            Random::Range(-1.0f, 1.0f) * strength.z * size});
            // Roughly back the way it came, so the object jitters instead of drifting.
            angle += 180 + Random::Range(-randomness, randomness);
        }
        return path;
    };
    return Tween(std::make_shared<WobbleTween>(object, kPosition, duration, offsets, snapping));
}

Tween DOShakePosition(GameObject& object, float duration, float strength, int vibrato,
                      float randomness, bool snapping, bool fadeOut) {
    return DOShakePosition(object, duration, Vector3{strength, strength, 0}, vibrato, randomness,
                           snapping, fadeOut);
}

Tween DOPunchScale(GameObject& object, Vector3 punch, float duration, int vibrato,
                   float elasticity) {
    const int swings = SwingCount(duration, vibrato) - 1;
    const float back = std::clamp(elasticity, 0.0f, 1.0f);
    auto offsets = [=] {
        std::vector<Vector3> path;
        for (int i = 0; i < swings; ++i) {
            const float size = 1 - static_cast<float>(i) / swings;
            // Even swings go out along the punch, odd ones to the other side, scaled by back. Four
            // swings at elasticity 0.5 give 1, -0.375, 0.5 and -0.125 times the punch.
            path.push_back(punch * (i % 2 == 0 ? size : -size * back));
        }
        return path;
    };
    return Tween(std::make_shared<WobbleTween>(object, kLocalScale, duration, offsets, false));
}

}  // namespace engine
