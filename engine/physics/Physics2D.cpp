#include "engine/physics/Physics2D.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

struct Registration {
    const Engine* engine;
    std::weak_ptr<Physics2D> physics;
};

// The engine's hook owns its physics, so it expires with its engine and a later engine at
// the same address never finds a stale one.
std::vector<Registration>& Registrations() {
    static std::vector<Registration> registrations;
    return registrations;
}

}  // namespace

Physics2D::Physics2D() = default;
Physics2D::~Physics2D() = default;

Physics2D& Physics2D::Current() {
    Engine& engine = Engine::Current();
    auto& registrations = Registrations();
    std::erase_if(registrations, [](const Registration& r) { return r.physics.expired(); });
    for (auto& r : registrations) {
        if (r.engine == &engine)
            return *r.physics.lock();
    }
    auto physics = std::make_shared<Physics2D>();
    registrations.push_back({&engine, physics});
    engine.AddHook(FramePhase::Physics,
                   [physics, &engine] { physics->Step(engine.GetTime().fixedDeltaTime); });
    return *physics;
}

void Physics2D::SetGravity(Vector2 gravity) {
    gravity_ = gravity;
    for (auto& [scene, world] : worlds_)
        world->SetGravity(gravity);
}

PhysicsWorld& Physics2D::WorldOf(const GameObject& object) {
    const Scene* scene = object.GetScene();
    for (auto& [owner, world] : worlds_) {
        if (owner == scene)
            return *world;
    }
    worlds_.emplace_back(scene, std::make_unique<PhysicsWorld>(gravity_));
    return *worlds_.back().second;
}

void Physics2D::Step(float deltaTime) {
    std::erase_if(worlds_, [](const auto& entry) { return entry.second->Empty(); });
    // By index: a callback may make the world of another scene.
    for (size_t i = 0, n = worlds_.size(); i < n; ++i)
        worlds_[i].second->Step(deltaTime);
}

}  // namespace engine
