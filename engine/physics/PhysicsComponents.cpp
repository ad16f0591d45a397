// Layout fields of the 2D physics components, and their registration.

#include "engine/physics/PhysicsComponents.h"

#include "engine/core/LayoutFields.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// The pointers reach the private fields directly, bypassing the setters, so a loaded value alone
// changes no body; PhysicsWorld copies the values into Box2D when the component attaches.
void Rigidbody2D::Fields(FieldList<Rigidbody2D>& fields) {
    fields.Add("isKinematic", &Rigidbody2D::isKinematic_)
        .Add("mass", &Rigidbody2D::mass_)
        .Add("gravityScale", &Rigidbody2D::gravityScale_)
        .Add("drag", &Rigidbody2D::drag_)
        .Add("angularDrag", &Rigidbody2D::angularDrag_)
        .Add("freezeRotation", &Rigidbody2D::freezeRotation_)
        .Add("velocity", &Rigidbody2D::velocity_);
}

// Size and offset are unscaled; MakeFixture applies the object's scale.
void BoxCollider2D::Fields(FieldList<BoxCollider2D>& fields) {
    fields.Add("size", &BoxCollider2D::size_)
        .Add("offset", &BoxCollider2D::offset_)
        .Add("isTrigger", &BoxCollider2D::isTrigger_);
}

// Layouts name the components by these strings, so changing one breaks the layouts that use it.
void RegisterPhysicsComponents() {
    ComponentRegistry::Register<Rigidbody2D>("Physics.Rigidbody2D");
    ComponentRegistry::Register<BoxCollider2D>("Physics.BoxCollider2D");
}

}  // namespace engine
