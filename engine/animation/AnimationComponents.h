#pragma once

namespace engine {

// Makes the animator available to layouts as "Animation.Animator".
void RegisterAnimationComponents();

}  // namespace engine
