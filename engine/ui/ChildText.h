#pragma once
// The text label on a child of a template copy, by name (or path) or by position. A list
// screen writes its rows through these; a template without the label is broken, so they
// throw, naming the object and the child.

#include <cstddef>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {

Text& ChildText(const GameObject& parent, std::string_view path);
Text& ChildText(const GameObject& parent, size_t index);

}  // namespace engine
