#pragma once
// 2D physics over Box2D 2.4: one world per loaded scene, stepped in the engine's fixed step.
//
// Components (layout names in brackets):
//   Rigidbody2D   [Physics.Rigidbody2D]   makes its object a simulated body: dynamic, or
//                 kinematic (no gravity, no forces; moved by velocity or by code), switchable
//                 at any time. Mass, gravity scale and drag come with the layout.
//   BoxCollider2D [Physics.BoxCollider2D] a box of `size` (scaled by the object's scale)
//                 round `offset`; a trigger when `isTrigger`. It joins the Rigidbody2D on its
//                 own object, or stands as a static collider when there is none.
// Bodies come and go with their components: enabling, disabling, destroying (object or
// component), activating and deactivating the object. A body joins the world of the scene
// its object is in at that moment and stays there.
//
// Each fixed step, for every world:
//   1. a body whose object was moved (by code, a tween or a parent) since the last step is
//      put where its object now is;
//   2. Box2D steps by the fixed time step (forces added since the last step act in it);
//   3. an object whose body moved is put where its body now is (position and rotation);
//   4. contacts that began in the step are delivered, to every enabled component of both
//      objects, each given the other object's collider: OnTriggerEnter2D when either
//      collider is a trigger, else OnCollisionEnter2D. Tags are the objects' own.
// Callbacks run after the step, when Box2D's world is unlocked, so they may create, destroy
// and retype bodies freely; a collider destroyed or disabled by an earlier callback gets no
// later ones. Box2D's rules stand: a contact needs at least one dynamic body, and switching
// a body between dynamic and kinematic ends its contacts, so a body still overlapping a
// trigger enters it again.
//
// Units are those of the objects' positions: world units, or canvas units for objects with
// a layout rectangle. Gravity (0, -9.81) applies to every dynamic body times its scale.

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Engine;
class GameObject;
class PhysicsWorld;
class Scene;

class Physics2D {
  public:
    // The current engine's physics, made and hooked into its fixed step on first use. It
    // lives as long as that engine.
    static Physics2D& Current();
    Physics2D();
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    Vector2 Gravity() const { return gravity_; }
    void SetGravity(Vector2 gravity);

    // The world of the object's scene, made on first use.
    PhysicsWorld& WorldOf(const GameObject& object);

    void Step(float deltaTime);

  private:
    Vector2 gravity_{0, -9.81f};
    // Scenes are compared by address: a world whose scene went loses its last body with
    // the scene's objects, and empty worlds are dropped before the next step.
    std::vector<std::pair<const Scene*, std::unique_ptr<PhysicsWorld>>> worlds_;
};

}  // namespace engine
