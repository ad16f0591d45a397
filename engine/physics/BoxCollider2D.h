#pragma once
// A box collider, or a trigger, on its object's Rigidbody2D or standing alone as a static
// collider (see Physics2D.h).

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"

class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class BoxCollider2D : public Component {
  public:
    // In the object's own units, before its scale.
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size);
    Vector2 Offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);

    void OnEnable() override;
    void OnDisable() override;

    static void Fields(FieldList<BoxCollider2D>& fields);

  private:
    friend class PhysicsWorld;
    void Refit();

    Vector2 size_{1, 1};
    Vector2 offset_{};
    bool isTrigger_ = false;
    PhysicsWorld* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    Vector2 fittedScale_{1, 1};  // the object's scale the fixture was made for
};

}  // namespace engine
