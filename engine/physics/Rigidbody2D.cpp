/*
 * Keeps a rigidbody's settings in the component and passes them to its Box2D body while a physics
 * world is attached. Setters store first and then have the world reconfigure, so a value set while
 * disabled is still there when OnEnable attaches. Between OnEnable and OnDisable world_ is set.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody2D::SetKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    if (world_)
        world_->Configure(*this);
}

Vector2 Rigidbody2D::Velocity() const {
    if (!body_)
        return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    velocity_ = velocity;
    if (body_)
        body_->SetLinearVelocity({velocity.x, velocity.y});
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode mode) {
    if (!body_ || isKinematic_)
        return;
    if (mode == ForceMode::Force) {
        // The `true` wakes a sleeping body; Box2D would otherwise drop the push. At mass 2, a
        // force of 10 over a 0.02 s step adds 0.1 to the velocity, an impulse of 10 adds 5.
        body_->ApplyForceToCenter({force.x, force.y}, true);
    } else {
        body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    }
}

void Rigidbody2D::SetMass(float mass) {
    mass_ = mass;
    if (world_)
        world_->Configure(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (world_)
        world_->Configure(*this);
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag;
    if (world_)
        world_->Configure(*this);
}

Vector2 Rigidbody2D::Position() const {
    if (!body_)
        return gameObject().Position().xy();
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::OnEnable() {
    world_ = &Physics2D::Current().WorldOf(gameObject());
    world_->Attach(*this);
}

void Rigidbody2D::OnDisable() {
    if (!world_)
        return;
    // Must come before Detach, while Velocity() can still read the moving body.
    velocity_ = Velocity();
    world_->Detach(*this);
    world_ = nullptr;
}

}  // namespace engine
