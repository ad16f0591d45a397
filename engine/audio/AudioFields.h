#pragma once
// Layout field types of the audio piece: a clip by resource path ("Audio/SE/jump").

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/LayoutFields.h"

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> {
    static void Decode(const LayoutNode& node, std::shared_ptr<const AudioClip>& out,
                       LoadContext& ctx);
};

}  // namespace engine
