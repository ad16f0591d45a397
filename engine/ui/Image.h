#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A picture (or a plain colour when it has no sprite) filling its layout rectangle.
class Image : public Graphic {
  public:
    SpriteRef sprite;
    bool preserveAspect = false;

    static void Fields(FieldList<Image>& fields);
};

}  // namespace engine
