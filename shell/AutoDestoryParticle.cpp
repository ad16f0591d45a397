/*
 * Schedules its object's destruction after the particle system's duration, or with no delay if it
 * has none.
 */
#include "shell/AutoDestoryParticle.h"

#include "engine/graphics/ParticleSystem.h"

void AutoDestoryParticle::Start() {
    auto* particles = GetComponent<engine::ParticleSystem>();
    engine::Destroy(gameObject(), particles ? particles->Duration() : 0.0f);
}
