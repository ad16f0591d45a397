#pragma once
// A body simulated by its scene's 2D physics world (see Physics2D.h).

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class PhysicsWorld;

class Rigidbody2D : public Component {
  public:
    enum class ForceMode {
        Force,    // acts through the next physics step only: velocity += force x step / mass
        Impulse,  // at once: velocity += impulse / mass
    };

    // A kinematic body feels no gravity and no force; it keeps its velocity.
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);

    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    // Ignored while kinematic or while the body is not simulated.
    void AddForce(Vector2 force, ForceMode mode = ForceMode::Force);

    float Mass() const { return mass_; }
    void SetMass(float mass);
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // Linear damping, per second.
    float Drag() const { return drag_; }
    void SetDrag(float drag);

    // The body's position in the world, which its object follows after each step.
    Vector2 Position() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Fields(FieldList<Rigidbody2D>& fields);

  private:
    friend class PhysicsWorld;
    bool isKinematic_ = false;
    float mass_ = 1;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    Vector2 velocity_{};  // kept while the body is not simulated
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
};

}  // namespace engine
