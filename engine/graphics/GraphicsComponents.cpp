// Layout fields of the world-drawing components, and their registration.

#include "engine/graphics/GraphicsComponents.h"

#include "engine/graphics/BloomVolume.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/ui/UiFields.h"

namespace engine {

// Each Add pairs a field name with a pointer to its member and returns something the next Add can
// be called on, so the list is one chained expression.
void SpriteRenderer::Fields(FieldList<SpriteRenderer>& fields) {
    fields.Add("sprite", &SpriteRenderer::sprite)
        .Add("color", &SpriteRenderer::color)
        .Add("size", &SpriteRenderer::size)
        .Add("sortingOrder", &SpriteRenderer::sortingOrder)
        .Add("flipX", &SpriteRenderer::flipX)
        .Add("flipY", &SpriteRenderer::flipY);
}

// The tag and the enabled state, which Main() also checks, are not part of this list.
void Camera::Fields(FieldList<Camera>& fields) {
    fields.Add("orthographicSize", &Camera::orthographicSize)
        .Add("backgroundColor", &Camera::backgroundColor);
}

// The names are strings separate from the members, so renaming a member in C++ does not rename its
// field.
void ParticleSystem::Fields(FieldList<ParticleSystem>& fields) {
    fields.Add("burstCount", &ParticleSystem::burstCount)
        .Add("lifetime", &ParticleSystem::lifetime)
        .Add("startSpeed", &ParticleSystem::startSpeed)
        .Add("startSize", &ParticleSystem::startSize)
        .Add("duration", &ParticleSystem::duration)
        .Add("directionDegrees", &ParticleSystem::directionDegrees)
        .Add("spreadDegrees", &ParticleSystem::spreadDegrees)
        .Add("gravity", &ParticleSystem::gravity)
        .Add("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Add("sprite", &ParticleSystem::sprite)
        .Add("sortingOrder", &ParticleSystem::sortingOrder)
        .Add("playOnAwake", &ParticleSystem::playOnAwake);
}

// The member starts at 0, so a volume has no glow until something sets or raises it.
void BloomVolume::Fields(FieldList<BloomVolume>& fields) {
    fields.Add("intensity", &BloomVolume::intensity);
}

// Ties each type to the string it is registered under. Changing a string breaks lookups by the old
// one, and a new component needs its own line here as well as its Fields.
void RegisterGraphicsComponents() {
    ComponentRegistry::Register<SpriteRenderer>("Graphics.SpriteRenderer");
    ComponentRegistry::Register<Camera>("Graphics.Camera");
    ComponentRegistry::Register<ParticleSystem>("Graphics.ParticleSystem");
    ComponentRegistry::Register<BloomVolume>("Graphics.BloomVolume");
}

}  // namespace engine
