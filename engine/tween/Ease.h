#pragma once
// Easing curves: progress 0..1 in, eased progress out (0 at 0, 1 at 1; the Back curves
// overshoot in between).

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,  // what every tween uses unless told otherwise
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
};

float Evaluate(Ease ease, float t);

}  // namespace engine
