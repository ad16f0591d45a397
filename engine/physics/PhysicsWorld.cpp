/*
 * Binds objects to Box2D bodies through links: one link per object, holding its body, its optional
 * Rigidbody2D and its colliders, made by the first component to attach and dropped with the last
 * to detach. Each step pushes objects moved by code into their bodies, runs Box2D, pulls moved
 * bodies back into their objects, then delivers the contacts the listener queued. The positions
 * and angles stored in a link tell which side moved.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Unity-like surface: some friction, no bounce.
constexpr float kFriction = 0.4f;

BoxCollider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<BoxCollider2D*>(fixture->GetUserData().pointer);
}

}  // namespace

// Only records: Box2D's world is locked while it calls, so nothing else may happen here.
class PhysicsWorld::Listener final : public b2ContactListener {
  public:
    explicit Listener(std::vector<Began>& began) : began_(began) {}
    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        // The trigger flag is taken now, since either fixture may be gone by the time the contact
        // is delivered.
        began_.push_back({Ref(ColliderOf(a)), Ref(ColliderOf(b)), a->IsSensor() || b->IsSensor()});
    }

  private:
    std::vector<Began>& began_;
};

PhysicsWorld::PhysicsWorld(Vector2 gravity)
    : world_({gravity.x, gravity.y}), listener_(std::make_unique<Listener>(began_)) {
    world_.SetContactListener(listener_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Components outliving their world (an engine torn down mid-scene) forget it.
    for (auto& link : links_) {
        if (link->rigidbody) {
            link->rigidbody->body_ = nullptr;
            link->rigidbody->world_ = nullptr;
        }
        for (BoxCollider2D* collider : link->colliders) {
            // b2World frees the fixtures itself; clearing world_ as well makes the collider's
            // later OnDisable return without touching it.
            collider->fixture_ = nullptr;
            collider->world_ = nullptr;
        }
    }
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
    world_.SetGravity({gravity.x, gravity.y});
}

PhysicsWorld::Link* PhysicsWorld::Find(const GameObject& object) {
    for (auto& link : links_) {
        if (link->object == &object)
            return link.get();
    }
    return nullptr;
}

// A new body is static, which is what a lone collider needs; attaching a Rigidbody2D changes the
// type in Configure.
PhysicsWorld::Link& PhysicsWorld::LinkOf(GameObject& object) {
    if (Link* found = Find(object))
        return *found;
    const Vector3 position = object.Position();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = {position.x, position.y};
    def.angle = object.Rotation() * kDegToRad;
    // Bodies moved by code must notice what they touch: keep them all awake.
    def.allowSleep = false;
    auto link = std::make_unique<Link>();
    link->object = &object;
    link->body = world_.CreateBody(&def);
    // Both sides start equal, so the first PushTransform does nothing unless the object moves
    // before it.
    RecordStart(*link);
    links_.push_back(std::move(link));
    return *links_.back();
}

// May destroy the link itself, so callers must not use the reference afterwards.
void PhysicsWorld::DropIfUnused(Link& link) {
    if (link.rigidbody || !link.colliders.empty())
        return;
    world_.DestroyBody(link.body);
    std::erase_if(links_, [&](const auto& l) { return l.get() == &link; });
}

void PhysicsWorld::Attach(Rigidbody2D& rigidbody) {
    Link& link = LinkOf(rigidbody.gameObject());
    link.rigidbody = &rigidbody;
    rigidbody.body_ = link.body;
    Configure(rigidbody);
    // Box2D ignores velocities set on a static body, so this has to follow Configure.
    link.body->SetLinearVelocity({rigidbody.velocity_.x, rigidbody.velocity_.y});
}

void PhysicsWorld::Detach(Rigidbody2D& rigidbody) {
    Link* link = Find(rigidbody.gameObject());
    rigidbody.body_ = nullptr;
    if (!link)
        return;
    link->rigidbody = nullptr;
    // Colliders that remain go on as static ones on the same body.
    link->body->SetType(b2_staticBody);
    DropIfUnused(*link);
}

void PhysicsWorld::Configure(Rigidbody2D& rigidbody) {
    Link* link = Find(rigidbody.gameObject());
    if (!link)
        return;
    b2Body& body = *link->body;
    body.SetType(rigidbody.isKinematic_ ? b2_kinematicBody : b2_dynamicBody);
    body.SetGravityScale(rigidbody.gravityScale_);
    body.SetLinearDamping(rigidbody.drag_);
    body.SetAngularDamping(rigidbody.angularDrag_);
    body.SetFixedRotation(rigidbody.freezeRotation_);
    // Last, because changing the type or fixed rotation makes Box2D recompute the mass from the
    // fixtures' densities, which are all 0.
    ApplyMass(*link);
}

void PhysicsWorld::ApplyMass(Link& link) {
    if (!link.rigidbody || link.body->GetType() != b2_dynamicBody)
        return;
    // The mass is the layout's, not the shapes' area: spread it over the first box.
    b2MassData mass;
    mass.mass = link.rigidbody->mass_;
    mass.center.SetZero();  // b2Vec2 leaves itself uninitialised
    mass.I = 0;
    if (!link.colliders.empty()) {
        const BoxCollider2D& box = *link.colliders.front();
        const float w = box.size_.x * box.fittedScale_.x, h = box.size_.y * box.fittedScale_.y;
        const float ox = box.offset_.x * box.fittedScale_.x,
                    oy = box.offset_.y * box.fittedScale_.y;
        // Inertia of a box about the body's origin, as SetMassData expects: mass 6 on a 1 by 1 box
        // offset by (1, 0) gives 6 * (2/12 + 1) = 7. Without a collider it stays 0 and torque
        // cannot turn the body.
        mass.I = mass.mass * ((w * w + h * h) / 12 + ox * ox + oy * oy);
    }
    link.body->SetMassData(&mass);
}

void PhysicsWorld::Attach(BoxCollider2D& collider) {
    Link& link = LinkOf(collider.gameObject());
    link.colliders.push_back(&collider);
    MakeFixture(collider);
    ApplyMass(link);
}

void PhysicsWorld::Detach(BoxCollider2D& collider) {
    Link* link = Find(collider.gameObject());
    if (!link)
        return;
    if (collider.fixture_)
        link->body->DestroyFixture(collider.fixture_);
    collider.fixture_ = nullptr;
    std::erase(link->colliders, &collider);
    // Destroying a fixture resets the mass too, so it is set again, with the inertia of the first
    // collider left, if any.
    ApplyMass(*link);
    DropIfUnused(*link);
}

// Replaces the fixture with one built from the current settings. The old one's contacts go with
// it, so an overlap that continues can be reported as a new contact in a later step.
void PhysicsWorld::Refit(BoxCollider2D& collider) {
    Link* link = Find(collider.gameObject());
    if (!link || !collider.fixture_)
        return;
    link->body->DestroyFixture(collider.fixture_);
    MakeFixture(collider);
    ApplyMass(*link);
}

void PhysicsWorld::MakeFixture(BoxCollider2D& collider) {
    GameObject& object = collider.gameObject();
    const Vector3 scale = object.LossyScale();
    collider.fittedScale_ = {std::abs(scale.x), std::abs(scale.y)};
    // Box2D cannot hold an empty box.
    const float hx = std::max(collider.size_.x * collider.fittedScale_.x / 2, b2_linearSlop);
    const float hy = std::max(collider.size_.y * collider.fittedScale_.y / 2, b2_linearSlop);
    b2PolygonShape shape;
    // SetAsBox takes half extents. The size uses the absolute scale but the offset keeps the sign,
    // so mirroring moves the box across: size 2, offset 1 and scale -3 give a half-width of 3
    // centred at -3.
    shape.SetAsBox(hx, hy, {collider.offset_.x * scale.x, collider.offset_.y * scale.y}, 0);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 0;  // ApplyMass sets the mass
    def.friction = kFriction;
    def.isSensor = collider.isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    collider.fixture_ = Find(object)->body->CreateFixture(&def);
}

// Reads both sides back rather than keeping the values just written, so the exact comparisons in
// PushTransform and PullTransform are not upset by rounding between degrees and radians.
void PhysicsWorld::RecordStart(Link& link) {
    link.bodyAt = link.body->GetPosition();
    link.bodyAngle = link.body->GetAngle();
    link.objectAt = link.object->Position();
    link.objectAngle = link.object->Rotation();
}

void PhysicsWorld::PushTransform(Link& link) {
    const GameObject& object = *link.object;
    const Vector3 scale = object.LossyScale();
    // Checked before the early return below, since a change of scale alone moves nothing.
    for (BoxCollider2D* collider : link.colliders) {
        if (collider->fittedScale_.x != std::abs(scale.x) ||
            collider->fittedScale_.y != std::abs(scale.y))
            Refit(*collider);
    }
    const Vector3 position = object.Position();
    const float rotation = object.Rotation();
    if (position.x == link.objectAt.x && position.y == link.objectAt.y &&
        rotation == link.objectAngle)
        return;
    link.body->SetTransform({position.x, position.y}, rotation * kDegToRad);
    RecordStart(link);
}

void PhysicsWorld::PullTransform(Link& link) {
    if (link.body->GetType() == b2_staticBody)
        return;
    const b2Vec2 position = link.body->GetPosition();
    const float angle = link.body->GetAngle();
    if (position == link.bodyAt && angle == link.bodyAngle)
        return;
    GameObject& object = *link.object;
    object.SetPosition({position.x, position.y, object.Position().z});
    // Written only when the body turned, so that the round trip through radians does not drift the
    // object's rotation.
    if (angle != link.bodyAngle)
        object.SetRotation(angle / kDegToRad);
    RecordStart(link);
}

void PhysicsWorld::Step(float deltaTime) {
    for (auto& link : links_)
        PushTransform(*link);
    world_.Step(deltaTime, kVelocityIterations, kPositionIterations);
    for (auto& link : links_)
        PullTransform(*link);
    Deliver();
}

void PhysicsWorld::Deliver() {
    // Callbacks may add and remove bodies, which records more contacts for the next step.
    const auto began = std::move(began_);
    // A moved-from vector has no specified contents; the listener goes on filling this same one.
    began_.clear();
    for (const Began& contact : began) {
        for (const auto& [self, other] :
             {std::pair{&contact.a, &contact.b}, std::pair{&contact.b, &contact.a}}) {
            // Looked up again for each direction: callbacks of the first may have destroyed or
            // disabled either collider.
            BoxCollider2D* own = self->Get();
            BoxCollider2D* theirs = other->Get();
            if (own && theirs && own->IsActiveAndEnabled() && theirs->IsActiveAndEnabled())
                Deliver(*own, *theirs, contact.trigger);
        }
    }
}

void PhysicsWorld::Deliver(BoxCollider2D& self, BoxCollider2D& other, bool trigger) {
    const Ref<BoxCollider2D> otherRef(&other);
    // A copy: a callback may add or remove components.
    const auto components = self.gameObject().Components();
    for (const auto& component : components) {
        // Checked before each component, because the previous callback may have removed the other
        // collider; the remaining components then hear nothing.
        BoxCollider2D* theirs = otherRef.Get();
        if (!theirs || !theirs->IsActiveAndEnabled())
            return;
        if (component->IsDestroyed() || !component->IsActiveAndEnabled())
            continue;
        // A callback that throws a std::exception is logged, and the remaining components still
        // get theirs.
        try {
            if (trigger) {
                component->OnTriggerEnter2D(*theirs);
            } else {
                component->OnCollisionEnter2D(*theirs);
            }
        } catch (const std::exception& error) {
            Log::Error(component->TypeName() +
                       (trigger ? ".OnTriggerEnter2D" : ".OnCollisionEnter2D") + " on '" +
                       self.gameObject().Path() + "' failed: " + error.what());
        }
    }
}

}  // namespace engine
