/*
 * Destroys the game object behind each collider that enters its trigger.
 */
#include "games/DestroyZone.h"

void DestroyZone::OnTriggerEnter2D(engine::Component& otherCollider) {
    engine::Destroy(otherCollider.gameObject());
}
