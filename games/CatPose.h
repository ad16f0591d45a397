#pragma once
// The cat's picture follows its flight: the jump pose while it rises, the glide pose
// otherwise (hanging before the first tap, falling, after the crash).

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Sprite.h"

class CatPose : public engine::Component {
  public:
    engine::SpriteRef glideSprite;
    engine::SpriteRef jumpSprite;

    void LateUpdate() override;

    static void Fields(engine::FieldList<CatPose>& fields);
};
