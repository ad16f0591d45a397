#pragma once
// One scene's Box2D world and the links between its bodies and the scene's objects (see
// Physics2D.h for the rules). Only the physics components and Physics2D use it.

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class BoxCollider2D;
class GameObject;
class Rigidbody2D;

class PhysicsWorld {
  public:
    explicit PhysicsWorld(Vector2 gravity);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void SetGravity(Vector2 gravity);
    bool Empty() const { return links_.empty(); }

    void Attach(Rigidbody2D& rigidbody);
    void Detach(Rigidbody2D& rigidbody);
    // The body type, mass, gravity scale or drag changed.
    void Configure(Rigidbody2D& rigidbody);
    void Attach(BoxCollider2D& collider);
    void Detach(BoxCollider2D& collider);
    // The size, offset or trigger flag changed.
    void Refit(BoxCollider2D& collider);

    void Step(float deltaTime);

  private:
    // The body of one object, with what it was last known to share with its object.
    struct Link {
        GameObject* object;
        b2Body* body;
        Rigidbody2D* rigidbody = nullptr;
        std::vector<BoxCollider2D*> colliders;
        b2Vec2 bodyAt;
        float bodyAngle;
        Vector3 objectAt;
        float objectAngle;
    };
    struct Began {
        Ref<BoxCollider2D> a, b;
        bool trigger;
    };
    class Listener;

    Link& LinkOf(GameObject& object);
    Link* Find(const GameObject& object);
    void DropIfUnused(Link& link);
    void MakeFixture(BoxCollider2D& collider);
    void ApplyMass(Link& link);
    void PushTransform(Link& link);
    void PullTransform(Link& link);
    void RecordStart(Link& link);
    void Deliver();
    static void Deliver(BoxCollider2D& self, BoxCollider2D& other, bool trigger);

    b2World world_;
    std::unique_ptr<Listener> listener_;
    std::vector<std::unique_ptr<Link>> links_;
    std::vector<Began> began_;
};

}  // namespace engine
