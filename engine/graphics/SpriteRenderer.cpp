/*
 * Gives a sprite's drawing size: a zero or negative side discards the explicit size, and a 250 by
 * 100 pixel picture then measures 2.5 by 1.
 */
#include "engine/graphics/SpriteRenderer.h"

#include "engine/graphics/SceneRenderer.h"

namespace engine {

Vector2 SpriteRenderer::Size() const {
    if (size.x > 0 && size.y > 0)
        return size;
    SceneRenderer* renderer = SceneRenderer::Current();
    if (!renderer || sprite.Empty())
        return {};
    const Vector2 pixels = renderer->NaturalSize(sprite);
    return pixels * (1 / kPixelsPerUnit);
}

}  // namespace engine
