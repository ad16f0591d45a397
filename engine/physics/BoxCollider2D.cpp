/*
 * Stores the box's settings and, while enabled, keeps a fixture for them in the scene's
 * PhysicsWorld: each setter rebuilds it at once, while on a disabled collider the setters only
 * store values for the next enabling.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    Refit();
}

void BoxCollider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    Refit();
}

void BoxCollider2D::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    Refit();
}

void BoxCollider2D::Refit() {
    if (world_)
        world_->Refit(*this);
}

void BoxCollider2D::OnEnable() {
    world_ = &Physics2D::Current().WorldOf(gameObject());
    world_->Attach(*this);
}

void BoxCollider2D::OnDisable() {
    if (!world_)
        return;
    world_->Detach(*this);
    world_ = nullptr;
}

}  // namespace engine
