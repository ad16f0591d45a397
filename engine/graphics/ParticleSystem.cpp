/*
 * Turns the component's public fields into emitter settings on Play, then advances that emitter by
 * the frame's delta time. Fields changed after Play reach the emitter only with the next Play, as
 * the settings are handed over once.
 */
#include "engine/graphics/ParticleSystem.h"

#include <limits>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace engine {

namespace {

render::ColorGradient Gradient(const std::vector<Color>& colors) {
    std::vector<render::GradientKey> keys;
    // At least 1, so a single colour gets key 0 / 1 = 0 rather than a division by zero; three
    // colours land at 0, 0.5 and 1.
    const size_t last = colors.size() > 1 ? colors.size() - 1 : 1;
    for (size_t i = 0; i < colors.size(); ++i) {
        keys.push_back({static_cast<float>(i) / static_cast<float>(last), colors[i]});
    }
    return keys.empty() ? render::ColorGradient() : render::ColorGradient(std::move(keys));
}

}  // namespace

void ParticleSystem::Play() {
    render::ParticleSettings settings{
        .burstCount = burstCount,
        .lifetime = lifetime,
        .startSpeed = startSpeed,
        .startSize = startSize,
        .directionDegrees = directionDegrees,
        .spreadDegrees = spreadDegrees,
        .gravity = gravity,
        .duration = duration,
        .colorOverLife = Gradient(colorOverLifetime),
    };
    // Seeded from the game's random source, so a seeded test run replays exactly.
    const auto seed = static_cast<std::uint32_t>(Random::Range(0, std::numeric_limits<int>::max()));
    try {
        // Replaces an emitter that is still running, particles included. If the constructor
        // throws, the optional is left empty.
        emitter_.emplace(std::move(settings), gameObject().Position().xy(), seed);
    } catch (const std::invalid_argument& error) {
        throw std::invalid_argument("ParticleSystem on '" + gameObject().Path() +
                                    "': " + error.what());
    }
    emitter_->Play();
}

void ParticleSystem::Stop() {
    emitter_.reset();
}

bool ParticleSystem::IsAlive() const {
    return emitter_ && emitter_->IsAlive();
}

void ParticleSystem::Start() {
    if (playOnAwake)
        Play();
}

void ParticleSystem::Update() {
    if (emitter_)
        emitter_->Update(Engine::Current().GetTime().deltaTime);
}

}  // namespace engine
