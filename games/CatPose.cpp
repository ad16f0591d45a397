/*
 * Chooses the sprite from the sign of the body's vertical velocity, in LateUpdate so that it
 * follows the frame's Update calls.
 */
#include "games/CatPose.h"

#include "engine/core/LayoutFields.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/UiFields.h"

void CatPose::LateUpdate() {
    auto* body = GetComponent<engine::Rigidbody2D>();
    auto* picture = GetComponent<engine::SpriteRenderer>();
    if (!body || !picture)
        return;
    // Exactly 0 counts as gliding, so a body at rest shows the glide sprite.
    picture->sprite = body->Velocity().y > 0 ? jumpSprite : glideSprite;
}

void CatPose::Fields(engine::FieldList<CatPose>& fields) {
    fields.Add("glideSprite", &CatPose::glideSprite).Add("jumpSprite", &CatPose::jumpSprite);
}
