/*
 * Adds the Animator class to the component registry, keyed by its layout name.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animator.h"
#include "engine/core/LayoutFields.h"

namespace engine {

void RegisterAnimationComponents() {
    ComponentRegistry::Register<Animator>("Animation.Animator");
}

}  // namespace engine
