#pragma once
// Layout field types of the user interface (pictures by path).

#include "engine/core/LayoutFields.h"
#include "engine/ui/Sprite.h"

namespace engine {

template <>
struct FieldCodec<SpriteRef> {
    static void Decode(const LayoutNode& node, SpriteRef& out, LoadContext& ctx);
};

}  // namespace engine
