#pragma once

namespace Top {

// The draw button's model: the draw keeps its own state elsewhere.
class TopModel {};

}  // namespace Top
