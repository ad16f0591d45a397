/*
 * Simulates a burst of particles in world units and draws each as a square through the camera.
 * Play fills the particle list, Update moves and ages it and drops the expired, and Draw reads it
 * without changing it. Until Play has been called, Update does nothing and IsAlive is false.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Math.h"

namespace engine::render {

ParticleEmitter::ParticleEmitter(ParticleSettings settings, Vector2 origin, std::uint32_t seed)
    : settings_(std::move(settings)), origin_(origin), random_(seed) {
    // The negated test also rejects a NaN lifetime, which ColorOf later divides by.
    if (settings_.burstCount < 0 || !(settings_.lifetime > 0) || settings_.duration < 0) {
        throw std::invalid_argument(
            "ParticleEmitter: burst count and duration must not be negative, lifetime must be "
            "positive");
    }
}

void ParticleEmitter::Play() {
    playing_ = true;
    elapsed_ = 0;
    // Particles still alive from an earlier burst stay in the list, and the new ones are added
    // after them.
    for (int i = 0; i < settings_.burstCount; ++i) {
        const float degrees =
            settings_.directionDegrees + random_.Range(-0.5f, 0.5f) * settings_.spreadDegrees;
        const float radians = degrees * kDegToRad;
        particles_.push_back(
            {origin_,
             {std::cos(radians) * settings_.startSpeed, std::sin(radians) * settings_.startSpeed},
             0});
    }
}

void ParticleEmitter::Update(float dt) {
    if (!playing_)
        return;
    elapsed_ += dt;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so a step already moves by the new velocity: from
        // rest, gravity -10 and dt 0.1 give velocity -1 and a move of -0.1.
        p.velocity.x += settings_.gravity.x * dt;
        p.velocity.y += settings_.gravity.y * dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
    }
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= settings_.lifetime; });
}

bool ParticleEmitter::IsAlive() const {
    return playing_ && (elapsed_ < settings_.duration || !particles_.empty());
}

Color ParticleEmitter::ColorOf(const Particle& particle) const {
    return settings_.colorOverLife.Evaluate(particle.age / settings_.lifetime);
}

void ParticleEmitter::Draw(Painter& painter, const OrthoCamera& camera,
                           SDL_Texture* texture) const {
    const float side = settings_.startSize * camera.PixelsPerUnit();
    for (const Particle& p : particles_) {
        const Vector3 centre = camera.WorldToScreen({p.position.x, p.position.y, 0});
        // Rect starts at its bottom-left corner, so half the side comes off the centre.
        const Rect rect{centre.x - side / 2, centre.y - side / 2, side, side};
        const Color color = ColorOf(p);
        if (texture != nullptr) {
            painter.DrawTexture(texture, rect, DrawParams{.tint = color});
        } else {
            painter.FillRect(rect, color);
        }
    }
}

}  // namespace engine::render
