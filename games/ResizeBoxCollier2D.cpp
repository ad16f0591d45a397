/*
 * Copies the rectangle's size to the collider once, at start; later size changes are not followed.
 */
#include "games/ResizeBoxCollier2D.h"

#include "engine/physics/BoxCollider2D.h"

void ResizeBoxCollier2D::Start() {
    if (auto* box = GetComponent<engine::BoxCollider2D>())
        box->SetSize(gameObject().Layout().sizeDelta);
}
