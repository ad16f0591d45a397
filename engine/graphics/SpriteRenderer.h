#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A picture in the world, centred on its object, seen through the main camera.
class SpriteRenderer : public Component {
  public:
    static constexpr float kPixelsPerUnit = 100;

    SpriteRef sprite;
    Color color = Color::White();
    // Drawing size in world units; zero means the picture's own size at 100 pixels per unit.
    Vector2 size{};
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;

    // The drawing size in use (before the object's scale). The natural size needs the
    // scene renderer's picture cache; without a renderer it reads as zero.
    Vector2 Size() const;
    void SetSize(Vector2 worldSize) { size = worldSize; }

    static void Fields(FieldList<SpriteRenderer>& fields);

  private:
    friend class SceneRenderer;
    bool seenByCamera_ = false;  // for the invisibility callback
};

}  // namespace engine
