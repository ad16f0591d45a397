#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips what its object's descendants draw to its object's rectangle, and lets touches
// through only inside it.
class RectMask : public Component {};

}  // namespace engine
