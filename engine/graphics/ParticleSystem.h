#pragma once
// A burst of particles in the world, over the renderer's emitter. Each Play emits one
// burst at the object's position at that moment.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Sprite.h"

namespace engine {

class ParticleSystem : public Component {
  public:
    int burstCount = 20;
    float lifetime = 1;      // seconds
    float startSpeed = 3;    // world units per second
    float startSize = 0.2f;  // world units
    float duration = 1;      // seconds the system runs
    float directionDegrees = 90;
    float spreadDegrees = 360;
    Vector2 gravity{};
    // Evenly spaced over each particle's life; one colour holds for all of it.
    std::vector<Color> colorOverLifetime{Color::White(), Color::White().WithAlpha(0)};
    SpriteRef sprite;  // empty: plain squares
    int sortingOrder = 0;
    bool playOnAwake = true;

    void Play();
    // Ends the run and removes its particles at once.
    void Stop();
    bool IsAlive() const;
    float Duration() const { return duration; }
    const render::ParticleEmitter* Emitter() const { return emitter_ ? &*emitter_ : nullptr; }

    void Start() override;
    void Update() override;
    static void Fields(FieldList<ParticleSystem>& fields);

  private:
    std::optional<render::ParticleEmitter> emitter_;
};

}  // namespace engine
