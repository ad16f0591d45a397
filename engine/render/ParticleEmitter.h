#pragma once
// A burst of particles in world units: simulated by Update, drawn through the camera. The
// random source is seeded by the caller so a run can be replayed exactly.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/ColorGradient.h"
#include "engine/render/OrthoCamera.h"
#include "engine/render/Painter.h"

namespace engine::render {

struct ParticleSettings {
    int burstCount = 20;
    float lifetime = 1;           // seconds each particle lives
    float startSpeed = 3;         // world units per second
    float startSize = 0.2f;       // world units, edge of the square
    float directionDegrees = 90;  // centre of the spread, counter-clockwise from +x
    float spreadDegrees = 360;    // full width of the cone
    Vector2 gravity{0, 0};        // world units per second squared
    float duration = 1;           // seconds the system runs; its owner may outlive it by this
    ColorGradient colorOverLife;
};

struct Particle {
    Vector2 position;
    Vector2 velocity;
    float age = 0;
};

class ParticleEmitter {
  public:
    ParticleEmitter(ParticleSettings settings, Vector2 origin, std::uint32_t seed);

    // Emits the burst at the origin and restarts the duration.
    void Play();
    void Update(float dt);
    // True while the duration runs or any particle lives.
    bool IsAlive() const;

    // Squares, or `texture` stretched over each square when given, tinted by the gradient.
    void Draw(Painter& painter, const OrthoCamera& camera, SDL_Texture* texture = nullptr) const;

    const std::vector<Particle>& Particles() const { return particles_; }
    Color ColorOf(const Particle& particle) const;
    const ParticleSettings& Settings() const { return settings_; }

  private:
    ParticleSettings settings_;
    Vector2 origin_;
    RandomSource random_;
    std::vector<Particle> particles_;
    float elapsed_ = 0;
    bool playing_ = false;
};

}  // namespace engine::render
