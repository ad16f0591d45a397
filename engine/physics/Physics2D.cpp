/*
 * Finds or makes one PhysicsWorld per scene and steps them from the engine's physics phase, which
 * Current hooks up; a new world starts with the gravity held here.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>

#include "engine/core/EngineService.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Physics2D::Physics2D() = default;
Physics2D::~Physics2D() = default;

Physics2D& Physics2D::Current() {
    return EngineService<Physics2D>(FramePhase::Physics, [](Physics2D& physics, Engine& engine) {
        physics.Step(engine.GetTime().fixedDeltaTime);
    });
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
    // Held by unique_ptr, so the references returned and the pointers colliders keep survive
    // growth of the list.
    worlds_.emplace_back(scene, std::make_unique<PhysicsWorld>(gravity_));
    return *worlds_.back().second;
}

void Physics2D::Step(float deltaTime) {
    // Done before the loop, since erasing inside it would shift the indices; worlds made by
    // callbacks wait for the next step.
    std::erase_if(worlds_, [](const auto& entry) { return entry.second->Empty(); });
    // By index: a callback may make the world of another scene.
    for (size_t i = 0, n = worlds_.size(); i < n; ++i)
        worlds_[i].second->Step(deltaTime);
}

}  // namespace engine
