#pragma once
// Tweens of a GameObject's transform. Moves and scales use the object's world position,
// local position or local scale; rotations are degrees about z to an absolute angle,
// the short way round. Shakes and punches wobble around where the object stands when
// they start and end exactly there.

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace engine {

Tween DOMove(GameObject& object, Vector3 position, float duration);
// Moves the world x only; y and z stay free for anything else to change meanwhile.
Tween DOMoveX(GameObject& object, float x, float duration);
Tween DOLocalMove(GameObject& object, Vector3 localPosition, float duration);
Tween DORotate(GameObject& object, float degrees, float duration);
Tween DOScale(GameObject& object, Vector3 localScale, float duration);

// Jolts the world position `vibrato` times a second, each jolt up to `strength` per axis,
// its direction turned from the opposite of the last one by up to `randomness` degrees
// (engine::Random, so a seed repeats a shake). `snapping` rounds to whole units;
// `fadeOut` shrinks the jolts towards the end. Jolts run at an even pace unless SetEase
// says otherwise.
Tween DOShakePosition(GameObject& object, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true);
// A float strength shakes in the screen plane (x and y).
Tween DOShakePosition(GameObject& object, float duration, float strength = 1, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true);

// Springs the local scale out by `punch` and back, `vibrato` swings a second, dying away.
// `elasticity` 0..1: how far each swing back goes past the start scale (0: never).
Tween DOPunchScale(GameObject& object, Vector3 punch, float duration, int vibrato = 10,
                   float elasticity = 1);

}  // namespace engine
